// zalsim's command line.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "faults.h"

namespace zal::sim {

struct SimOptions {
  std::string linkPath;                   ///< --link: a symbolic link to the device; empty for none
  std::string statePath;                  ///< --state: the parameters between runs; empty for none
  std::string logPath;                    ///< --log: every received frame in hex; empty for none
  std::optional<std::uint8_t> firmwareRev;  ///< --firmware; otherwise the state file's, or 7
  bool pace = false;                      ///< --pace: the real speed of 9600 bit/s
  std::chrono::milliseconds turnaround{0};  ///< --turnaround: think time before an answer
  std::chrono::milliseconds lateDelay = kDefaultLateDelay;  ///< --late-ms
  std::vector<FaultRule> faults;          ///< --fault, in the order given
  bool quiet = false;                     ///< -q: errors only on standard error
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  SimOptions options;
  std::string error;  ///< for Action::Error: what is wrong with the arguments
};

/// Parses the arguments that follow the program name. Options take their value as the
/// next argument or after '=' (--log=FILE).
CommandLine ParseCommandLine(std::span<const std::string_view> args);

/// The --help text.
std::string HelpText();
/// The --version line, without a newline.
std::string VersionText();

}  // namespace zal::sim
