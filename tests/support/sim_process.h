// zalsim as a child process of a test: started with a scratch directory for its log, its
// state file and its link, stopped by its process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

#ifndef ZALSIM_PATH
#error "ZALSIM_PATH must name the zalsim executable (zaltestsupport defines it)"
#endif

namespace zal::test {

using namespace std::chrono_literals;

/// What a zalsim run that ends on its own (--help, bad arguments) produced.
struct SimRun {
  int exitStatus = -1;  ///< the exit status, 128 + signal when killed, -1 when it did not end
  std::string out;      ///< standard output
  std::string err;      ///< standard error
};

class SimProcess {
 public:
  /// Prepares (does not start) zalsim with `args` after its own --log, --state and --link,
  /// which all point into a fresh scratch directory.
  explicit SimProcess(std::vector<std::string> args = {}, std::string executable = ZALSIM_PATH);
  /// Stops zalsim if it still runs.
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  /// Writes the state file that zalsim loads at start: [ZAL] and the entries as Key=value.
  void writeState(const std::map<std::string, std::string>& entries) const;
  /// Writes the state file as it is given, e.g. a malformed one.
  void writeStateText(const std::string& text) const;

  /// Starts zalsim and waits up to `timeout` for the first line of its standard output.
  /// Returns the device path. Throws std::runtime_error, with what zalsim said on standard
  /// error, when it ends or says nothing in time.
  std::string start(std::chrono::milliseconds timeout = 5s);

  /// Waits up to `timeout` for the next line on zalsim's standard output, the device path
  /// it prints after a hang-up. Returns it, or an empty string on time-out.
  std::string waitForNewDevice(std::chrono::milliseconds timeout = 5s);

  /// Sends SIGTERM and waits up to `timeout` for the exit (then SIGKILL). Returns the exit
  /// status, 128 + signal when killed by one. Later calls return the same status.
  int stop(std::chrono::milliseconds timeout = 5s);

  pid_t pid() const { return pid_; }
  /// The device path that zalsim printed last.
  const std::string& devicePath() const { return devicePath_; }
  std::string linkPath() const { return (dir_ / "ttyZAL").string(); }
  std::string logPath() const { return (dir_ / "frames.log").string(); }
  std::string statePath() const { return (dir_ / "state.ini").string(); }
  std::string stderrPath() const { return (dir_ / "stderr.txt").string(); }
  const TempDir& dir() const { return dir_; }

  /// The frames zalsim has received so far, one string each as its log writes them.
  std::vector<std::string> logLines() const;
  /// Waits up to `timeout` until the log holds at least `count` frames; returns the frames
  /// logged by then (fewer on time-out).
  std::vector<std::string> waitForLogLines(std::size_t count,
                                           std::chrono::milliseconds timeout = 5s) const;

  /// The state file as Key -> value (entries of its [ZAL] section); empty when it is missing.
  std::map<std::string, std::string> state() const;

  /// Everything zalsim has written to standard error.
  std::string stderrText() const;
  /// Waits up to `timeout` until standard error contains `text`.
  bool waitForStderr(std::string_view text, std::chrono::milliseconds timeout = 5s) const;

  /// Runs zalsim with exactly `args` until it exits (or `timeout`, then kills it).
  static SimRun Run(const std::vector<std::string>& args, std::chrono::milliseconds timeout = 5s,
                    const std::string& executable = ZALSIM_PATH);

 private:
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  std::vector<std::string> args_;
  std::string executable_;
  TempDir dir_;
  pid_t pid_ = -1;
  int out_ = -1;  // read end of zalsim's standard output
  std::string outBuffer_;
  std::string devicePath_;
  std::optional<int> status_;
};

}  // namespace zal::test
