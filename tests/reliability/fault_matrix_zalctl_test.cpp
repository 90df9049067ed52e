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

std::string ConfigurationText(bool withFirmware) {
  std::string text = "[ZAL]\n";
  if (withFirmware) text += std::string("FirmwareRev=") + kFirmware + "\n";
  for (const ParameterInfo& p : Parameters())
    text += std::string(p.key) + "=" + kDeviceState.at(std::string(p.key)) + "\n";
  return text;
}

// The report of a write from kDeviceState to kWritten, with its columns squeezed.
std::string WriteReportText(const std::string& port, bool onTimeLimitKept) {
  std::string text = port + ": firmware revision " + kFirmware + "\n";
  int changed = 0, unchanged = 0;
  for (const ParameterInfo& p : Parameters()) {
    const std::string key(p.key), before = kDeviceState.at(key), after = kWritten.at(key);
    if (before == after) {
      text += " " + key + " " + before + " unchanged\n";
      ++unchanged;
    } else if (onTimeLimitKept && key == "OnTimeLimit") {
      text += " " + key + " " + before + " -> " + after + " MISMATCH: the device holds " + before + "\n";
    } else {
      text += " " + key + " " + before + " -> " + after + " changed, verified\n";
      ++changed;
    }
  }
  text += " " + std::to_string(changed) + " changed and verified, " + std::to_string(unchanged) + " unchanged";
  return text + (onTimeLimitKept ? ", 1 did not take\n" : "\n");
}

std::string ExpectedOutput(Printed printed, const std::string& port) {
  switch (printed) {
    case Printed::Nothing: return "";
    case Printed::Configuration: return ConfigurationText(true);
    case Printed::ConfigurationWithoutFirmware: return ConfigurationText(false);
    case Printed::AllVerified: return WriteReportText(port, false);
    case Printed::OneDidNotTake: return WriteReportText(port, true);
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

  const CliResult r = row.transfer == Transfer::Read
                          ? Zalctl({"read", "-p", port})
                          : Zalctl({"write", "-", "-p", port}, WithInput(WrittenFile()));
  EXPECT_EQ(r.status, row.status) << r.err;
  std::vector<std::string> errors;
  for (const std::string& e : row.errors) errors.push_back(ReplaceAll(e, "{port}", port));
  EXPECT_EQ(Lines(r.err), errors);
  EXPECT_EQ(row.transfer == Transfer::Read ? r.out : Squeezed(r.out), ExpectedOutput(row.printed, port));
  EXPECT_EQ(sim.Received(row.frames).size(), row.frames);
  EXPECT_EQ(ParametersOf(sim.state()), DeviceAfter(row));
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(kFaultMatrix),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zalctl::test
