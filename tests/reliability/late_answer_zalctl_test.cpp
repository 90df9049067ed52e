// An answer that comes after its exchange has given up on it (3750 ms late: the firmware
// query waits 1100 + 1050 + 1050 ms) lands in the next exchange, whose own answer then
// lands in the one after, and so on. The device link takes any answer with a good
// checksum, so without a check every value read from there on would be its neighbour's.
// zalctl notices the first answer that carries the code of the request before its own.
#include "cli_fixture.h"
#include "fault_matrix.h"

namespace zalctl::test {
namespace {

using namespace zal::test;

struct LateCase {
  const char* name;
  std::vector<std::string> args;  // the port is added
  std::string input;
  std::vector<std::string> errors;  // after "zalctl: <port>: "
};

class LateAnswer : public CliTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateAnswer, IsNotTakenForTheNextOne) {
  const LateCase& c = GetParam();
  Sim sim({"--firmware", kFirmware, "--fault", "late:1", "--late-ms", "3750"});
  sim.State(kDeviceState);
  const std::string port = sim.Start();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-p", port});
  const CliResult r = Zalctl(args, WithInput(c.input));
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> errors;
  for (const std::string& e : c.errors) errors.push_back("zalctl: " + port + ": " + e);
  EXPECT_EQ(Lines(r.err), errors);
  EXPECT_EQ(r.out, "") << "no values that are not the device's";
  // A write that has no true values to start from sends nothing.
  EXPECT_EQ(sim.Received(15).size(), 15u);
  EXPECT_EQ(ParametersOf(sim.state()), kDeviceState);
}

const std::string kQueryLost = "Read Error on command 0x0001 (read FirmwareRev): no answer";
const std::string kOneBehind =
    "the answer to command 0x0002 (read ShutdownDelay) is the one to 0x0001 (read FirmwareRev), "
    "the command before it: the device answers too late, and the answers after it cannot be "
    "trusted";

INSTANTIATE_TEST_SUITE_P(
    Cases, LateAnswer,
    ::testing::Values(LateCase{"read",
                               {"read"},
                               "",
                               {kQueryLost, kOneBehind,
                                "the device's values could not all be read"}},
                      LateCase{"set",
                               {"set", "BeepTime=1s"},
                               "",
                               {kQueryLost, kOneBehind,
                                "the device's values could not all be read; nothing was written"}},
                      LateCase{"write",
                               {"write", "-"},
                               "[ZAL]\nBootTime=300000\n",
                               {kQueryLost, kOneBehind,
                                "the device's values could not all be read; nothing was written"}}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

}  // namespace
}  // namespace zalctl::test
