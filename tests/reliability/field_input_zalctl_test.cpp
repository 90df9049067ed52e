// zalctl's values and configuration files full of nonsense: ten thousand characters,
// control characters, other scripts' digits, exponents, thousands of digits. Each is
// refused with exit status 2 and a message that quotes it harmlessly (no control character
// reaches the terminal, no NUL cuts the message short, no screenful of input comes back),
// and nothing is sent; or it is taken as the rules for values say, and the device holds
// exactly that.
#include "cli_fixture.h"

namespace zalctl::test {
namespace {

struct InputCase {
  const char* name;
  std::vector<std::string> args;  // the port is added
  std::string input;              // standard input
  std::string refusal;            // what zalctl says after "zalctl: "; empty: taken
  std::string key = {}, value = {};  // taken: what the device holds afterwards
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class FieldInput : public CliTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(FieldInput, IsRefusedOrTakenAsTheRulesSay) {
  const InputCase& c = GetParam();
  Sim sim;
  const std::string port = sim.Start();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-p", port});
  const CliResult r = Zalctl(args, WithInput(c.input));
  if (!c.refusal.empty()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zalctl: " + c.refusal + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(sim.process().logLines().empty()) << "nothing reached the line";
    return;
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sim.Received(45).size(), 45u);
  EXPECT_EQ(sim.state().at(c.key), c.value);
}

const std::string kTimeRange = " takes 0 to 4294967295 ms (or in s, min)";
const std::string k16BitRange = " takes 0 to 65535 ms (or in s, min)";
const std::string kTenThousandOnes(10000, '1');
const std::string kZeros(5000, '0');
const std::string kLongLine(10000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldInput,
    ::testing::Values(
        InputCase{"ten_thousand_digits", {"set", "ShutdownDelay=" + kTenThousandOnes}, "",
                  "ShutdownDelay=" + std::string(60, '1') + "... (10000 bytes): too large; ShutdownDelay" + kTimeRange},
        InputCase{"escape_sequence", {"set", "TurnOnSettle=1\x1b[2J"}, "",
                  "TurnOnSettle=1\\x1B[2J: the unit 'J' does not fit TurnOnSettle; TurnOnSettle" + k16BitRange},
        InputCase{"exponent", {"set", "BeepTime=1e3"}, "", "BeepTime=1e3: not a number; BeepTime" + kTimeRange},
        InputCase{"exponent_in_volts", {"set", "LowBattLevel=7.2e0V"}, "",
                  "LowBattLevel=7.2e0V: not a number; LowBattLevel takes 0 to 65535 tenths of a volt (or volts "
                  "with V, as in 7.2V)"},
        InputCase{"fullwidth_digit", {"set", "Aux=\xef\xbc\x91"}, "",
                  "Aux=\xef\xbc\x91: not a number; Aux takes 0 to 255, without a unit"},
        InputCase{"minus_sign", {"set", "ShutdownDelay=\xe2\x88\x92" "5"}, "",
                  "ShutdownDelay=\xe2\x88\x92" "5: not a number; ShutdownDelay" + kTimeRange},
        InputCase{"thousands_of_decimals", {"set", "LongPress=0." + kZeros + "1s"}, "",
                  "LongPress=0." + std::string(58, '0') + "... (5004 bytes): not a whole number of ms; LongPress" +
                      k16BitRange},
        InputCase{"just_beyond_32_bits", {"set", "MinOffTime=4294967.296s"}, "",
                  "MinOffTime=4294967.296s: too large; MinOffTime" + kTimeRange},
        InputCase{"escape_in_a_name", {"set", "Shutdown\x1b" "Delay=5"}, "",
                  "'Shutdown\\x1BDelay': no such parameter; the names are ShutdownDelay TurnOnSettle TurnOffSettle "
                  "ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime OnTimeLimit MinOffTime BootTime"},
        // A NUL would otherwise end the message there.
        InputCase{"nul_in_a_file", {"write", "-"}, std::string("[ZAL]\nShutdownDelay=1\0" "2\n", 23),
                  "standard input, line 2: ShutdownDelay=1\\x002: not a whole number in device units; "
                  "ShutdownDelay takes 0 to 4294967295 ms"},
        InputCase{"ten_thousand_character_line", {"write", "-"}, "[ZAL]\n" + kLongLine + "\n",
                  "standard input, line 2: '" + std::string(60, 'x') +
                      "... (10000 bytes)': expected KEY=VALUE, a [ZAL] header or a ';' comment"},
        InputCase{"utf16_file", {"write", "-"}, std::string("\xff\xfe[\0Z\0A\0L\0]\0\r\0\n\0", 16),
                  std::string("standard input, line 1: '\xff\xfe[\\x00Z\\x00A\\x00L\\x00]\\x00\\r\\x00': expected "
                              "KEY=VALUE, a [ZAL] header or a ';' comment")},
        // Reading on would never end on /dev/zero, and fill the memory on the way.
        InputCase{"two_megabytes", {"write", "-"}, "[ZAL]\n" + std::string(2 << 20, ';'),
                  "standard input: larger than 1 MiB, not a configuration file"},
        InputCase{"endless_file", {"write", "/dev/zero"}, "", "/dev/zero: larger than 1 MiB, not a configuration file"},

        InputCase{"tab_before", {"set", "ShortPress=\t5"}, "", "", "ShortPress", "5"},
        InputCase{"thousands_of_leading_zeros", {"set", "BootTime=" + kZeros + "1s"}, "", "", "BootTime", "1000"},
        InputCase{"the_largest_on_time_in_minutes", {"set", "OnTimeLimit=71582.78825min"}, "", "", "OnTimeLimit",
                  "4294967295"},
        InputCase{"the_largest_threshold_in_volts", {"set", "LowBattLevel=6553.5V"}, "", "", "LowBattLevel", "65535"},
        InputCase{"crlf_file", {"write", "-"}, "[ZAL]\r\nAux=255\r\n", "", "Aux", "255"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zalctl::test
