// zalctl's values and configuration files that look like nonsense but are taken: a tab,
// thousands of zeros, the largest values in other units, CRLF lines. Each is taken as the
// rules for values say, and the device holds exactly that. The nonsense that is refused
// is in the table of refusals in tests/cli/cli_failure_test.cpp.
#include "cli_fixture.h"

namespace zalctl::test {
namespace {

struct InputCase {
  const char* name;
  std::vector<std::string> args;  // the port is added
  std::string input;              // standard input
  std::string key, value;         // what the device holds afterwards
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class FieldInput : public CliTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(FieldInput, IsTakenAsTheRulesSay) {
  const InputCase& c = GetParam();
  Sim sim;
  const std::string port = sim.Start();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-p", port});
  const CliResult r = Zalctl(args, WithInput(c.input));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sim.Received(34).size(), 34u) << "a read, the one value's write, a read-back";
  EXPECT_EQ(sim.state().at(c.key), c.value);
}

const std::string kZeros(5000, '0');

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldInput,
    ::testing::Values(
        InputCase{"tab_before", {"set", "ShortPress=\t5"}, "", "ShortPress", "5"},
        InputCase{"thousands_of_leading_zeros",
                  {"set", "BootTime=" + kZeros + "1s"},
                  "",
                  "BootTime",
                  "1000"},
        // The largest that ZalConfig accepts: 71582 min fit 32 bits of ms, 71583 do not.
        InputCase{"the_largest_on_time_in_minutes",
                  {"set", "OnTimeLimit=71582.0min"},
                  "",
                  "OnTimeLimit",
                  "4294920000"},
        InputCase{"the_largest_threshold_in_volts",
                  {"set", "LowBattLevel=6553.5V"},
                  "",
                  "LowBattLevel",
                  "65535"},
        InputCase{"crlf_file", {"write", "-"}, "[ZAL]\r\nAux=255\r\n", "Aux", "255"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zalctl::test
