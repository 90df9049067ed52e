// zalsim: a simulated ZAL device on a pseudo-terminal. See zalsim --help.
#include <cstdio>
#include <string_view>
#include <vector>

#include "device/device_model.h"
#include "platform/system/standard_streams.h"
#include "print_error.h"
#include "sim_options.h"
#include "simulator.h"
#include "state_file.h"

namespace {

int Run(const std::vector<std::string_view>& args) {
  using namespace zal::sim;
  const CommandLine command = ParseCommandLine(args);
  switch (command.action) {
    case CommandLine::Action::Help: return PrintOut(HelpText()) ? 0 : 1;
    case CommandLine::Action::Version: return PrintOut(VersionText() + "\n") ? 0 : 1;
    case CommandLine::Action::Error:
      PrintError(command.error + "\nTry 'zalsim --help' for more information.");
      return 2;
    case CommandLine::Action::Run: break;
  }

  const SimOptions& options = command.options;
  DeviceModel model;
  if (!options.statePath.empty()) {
    const StateLoad load = LoadStateFile(options.statePath, model);
    if (load.error) {
      PrintError(*load.error);
      return 2;
    }
  }
  // An explicit --firmware wins over the state file's FirmwareRev.
  if (options.firmwareRev) model.setFirmwareRev(*options.firmwareRev);

  Simulator simulator(options, model);
  return simulator.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // A closed reader of the device path ends zalsim through its own way out, which takes
  // its link away, not by SIGPIPE.
  zal::IgnoreBrokenPipe();
  const int status = Run(std::vector<std::string_view>(argv + 1, argv + argc));
  return zal::FinishStandardStreams("zalsim", status);
}
