// zalsim: a simulated ZAL device on a pseudo-terminal. See zalsim --help.
#include <cstdio>
#include <string_view>
#include <vector>

#include "device/device_model.h"
#include "print_error.h"
#include "sim_options.h"
#include "simulator.h"
#include "state_file.h"

int main(int argc, char** argv) {
  using namespace zal::sim;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const CommandLine command = ParseCommandLine(args);
  switch (command.action) {
    case CommandLine::Action::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("%s\n", VersionText().c_str());
      return 0;
    case CommandLine::Action::Error:
      PrintError(command.error + "\nTry 'zalsim --help' for more information.");
      return 2;
    case CommandLine::Action::Run:
      break;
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
