// zalctl as a child process of a test: its arguments, its standard input, what it printed
// and how it ended.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#ifndef ZALCTL_PATH
#error "ZALCTL_PATH must name the zalctl executable"
#endif

namespace zalctl::test {

struct CliResult {
  int status = -1;  ///< exit status; 128 + signal when killed by one; -1 when it did not end
  std::string out, err;
};

struct CliSettings {
  std::string input;                       ///< standard input
  std::map<std::string, std::string> env;  ///< added to (or replacing in) the environment
  std::vector<std::string> runAs;          ///< a command that runs zalctl, e.g. setpriv ...
  std::chrono::seconds timeout{90};        ///< an upper bound only: a run that hangs is killed
  std::string executable = ZALCTL_PATH;    ///< which zalctl
  bool stderrOnTerminal = false;           ///< standard error on a pseudo-terminal, not a pipe
  /// Standard output (error) into this file instead of a pipe, opened as the shell's `>`
  /// opens it, or its `>>` with `stdoutAppend`: /dev/full, a file on a full disk.
  std::string stdoutFile, stderrFile;
  bool stdoutAppend = false;
  /// Standard output a pipe whose reader has closed it before zalctl starts.
  bool stdoutReaderGone = false;
  /// Called on a thread of its own with zalctl's process id once it runs (to signal it at
  /// a chosen moment); RunZalctl returns only after it has.
  std::function<void(int pid)> whileRunning;
};

/// Settings with only standard input given.
inline CliSettings WithInput(std::string input) {
  CliSettings s;
  s.input = std::move(input);
  return s;
}

/// Runs zalctl with `args` and waits for it to end.
CliResult RunZalctl(const std::vector<std::string>& args, const CliSettings& settings = {});

/// The lines of `text`, without their line endings.
std::vector<std::string> Lines(const std::string& text);

}  // namespace zalctl::test
