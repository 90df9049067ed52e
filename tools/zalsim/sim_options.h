// zalsim's command line.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/faults.h"

namespace zal::sim {

struct SimOptions {
  /// --link: a symbolic link to the device; empty for none.
  std::string linkPath;
  /// --state: the parameters between runs; empty for none.
  std::string statePath;
  /// --log: every received frame in hex; empty for none.
  std::string logPath;
  /// --log-times: each line of the log starts with the time the frame was received.
  bool logTimes = false;
  /// --firmware; without it the state file's FirmwareRev, or 7.
  std::optional<std::uint8_t> firmwareRev;
  /// --pace: receive and send at the real speed of 9600 bit/s.
  bool pace = false;
  /// --turnaround: the device's think time before an answer.
  std::chrono::milliseconds turnaround{0};
  /// --late-ms: the delay of the late fault.
  std::chrono::milliseconds lateDelay = kDefaultLateDelay;
  /// --narrow-bytes: the payload bytes a narrow answer keeps.
  std::size_t narrowBytes = kDefaultNarrowBytes;
  /// --silent-after-writes: after this many accepted writes the device answers nothing
  /// more, and keeps nothing more, as one whose cable was pulled.
  std::optional<unsigned> silentAfterWrites;
  /// --fault, in the order given.
  std::vector<FaultRule> faults;
  /// -q: errors only on standard error.
  bool quiet = false;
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
