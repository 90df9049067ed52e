// The fault matrix through zalctl: exit status, messages and output of each row, the
// frames the device received and what it holds afterwards. zalctl has no shorter
// time-outs than the device link's, so a row waits as long as a user would.
#include "cli_fixture.h"
#include "config/command_table.h"
#include "fault_matrix.h"

namespace zalctl::test {
namespace {

using namespace zal;
using namespace zal::test;

// The file `write -` gets: every value the dialog shows (all but Aux), as kWritten has them.
std::string WrittenFile() {
  std::string text = "[ZAL]\n";
  for (const ParameterInfo& p : Parameters())
    if (p.key != "Aux") text += std::string(p.key) + "=" + kWritten.at(std::string(p.key)) + "\n";
  return text;
}

// What `read` prints for kDeviceState, with and without the firmware revision.
const std::string kConfiguration =
    "[ZAL]\nFirmwareRev=9\nShutdownDelay=90000\nTurnOnSettle=1500\nTurnOffSettle=12000\nShortPress="
    "800\n"
    "LongPress=5000\nLowBattSettle=15000\nLowBattLevel=115\nAux=3\nBeepTime=20000\nOnTimeLimit="
    "1800000\n"
    "MinOffTime=7000\nBootTime=180000\n";
const std::string kConfigurationWithoutFirmware =
    "[ZAL]\nShutdownDelay=90000\nTurnOnSettle=1500\nTurnOffSettle=12000\nShortPress=800\n"
    "LongPress=5000\nLowBattSettle=15000\nLowBattLevel=115\nAux=3\nBeepTime=20000\nOnTimeLimit="
    "1800000\n"
    "MinOffTime=7000\nBootTime=180000\n";

// The report of a write from kDeviceState to kWritten after the port's line, its columns
// squeezed: every value verified, or OnTimeLimit read back with its old value.
const std::string kReportBefore =
    " ShutdownDelay 90000 -> 60000 changed, verified\n"
    " TurnOnSettle 1500 -> 500 changed, verified\n"
    " TurnOffSettle 12000 -> 2000 changed, verified\n"
    " ShortPress 800 -> 250 changed, verified\n"
    " LongPress 5000 -> 3000 changed, verified\n"
    " LowBattSettle 15000 -> 20000 changed, verified\n"
    " LowBattLevel 115 -> 72 changed, verified\n"
    " Aux 3 unchanged\n"
    " BeepTime 20000 -> 30000 changed, verified\n";
const std::string kReportAfter =
    " MinOffTime 7000 -> 8000 changed, verified\n"
    " BootTime 180000 -> 300000 changed, verified\n";
const std::string kAllVerified = kReportBefore +
                                 " OnTimeLimit 1800000 -> 1200000 changed, verified\n" +
                                 kReportAfter + " 11 changed and verified, 1 unchanged\n";
const std::string kOneDidNotTake =
    kReportBefore + " OnTimeLimit 1800000 -> 1200000 MISMATCH: the device holds 1800000\n" +
    kReportAfter + " 10 changed and verified, 1 unchanged, 1 did not take\n";

std::string ExpectedOutput(Printed printed, const std::string& port) {
  switch (printed) {
    case Printed::Nothing: return "";
    case Printed::Configuration: return kConfiguration;
    case Printed::ConfigurationWithoutFirmware: return kConfigurationWithoutFirmware;
    case Printed::AllVerified: return port + ": firmware revision 9\n" + kAllVerified;
    case Printed::OneDidNotTake: return port + ": firmware revision 9\n" + kOneDidNotTake;
  }
  return "";
}

class FaultMatrix : public CliTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FaultMatrix, Zalctl) {
  const FaultRow& row = GetParam();
  Sim sim(SimArgs(row));
  sim.State(kDeviceState);
  sim.Start();
  // Through its link, as an adapter is reached through /dev/serial/by-id/: after a hang-up
  // the link leads to the line the device comes back on.
  const std::string port = sim.process().linkPath();

  // The rows are about the line: the backup before a write, and the way back that a
  // failed write names, have tests of their own (cli_undo_test.cpp).
  const CliResult r =
      row.transfer == Transfer::Read
          ? Zalctl({"read", "-p", port})
          : Zalctl({"write", "-", "--no-backup", "-p", port}, WithInput(WrittenFile()));
  EXPECT_EQ(r.status, row.status) << r.err;
  std::vector<std::string> errors;
  for (const std::string& e : row.errors) errors.push_back(ReplaceAll(e, "{port}", port));
  EXPECT_EQ(Lines(r.err), errors);
  EXPECT_EQ(row.transfer == Transfer::Read ? r.out : Squeezed(r.out),
            ExpectedOutput(row.printed, port));
  EXPECT_EQ(sim.Received(row.frames).size(), row.frames);
  EXPECT_EQ(ParametersOf(sim.state()), DeviceAfter(row));
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(kFaultMatrix),
                         [](const ::testing::TestParamInfo<FaultRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zalctl::test
