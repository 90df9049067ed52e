// The device's main loop: waits on the line, assembles frames, answers them (with the
// faults asked for), keeps the state file, and hangs up and comes back when told to.
#pragma once

#include <string>

#include "device/device_model.h"
#include "frame_reader.h"
#include "pty.h"
#include "sim_options.h"

namespace zal::sim {

class Simulator {
 public:
  Simulator(SimOptions options, DeviceModel model);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  /// Opens the line (and the log and the link) and serves it until SIGTERM or SIGINT.
  /// Returns the exit status.
  int Run();

 private:
  bool OpenLine();
  void Serve(const ReceivedFrame& frame);
  void HangUpAndReturn();
  void LogFrame(const std::vector<std::uint8_t>& bytes);
  void Say(const std::string& line) const;

  SimOptions options_;
  DeviceModel model_;
  FrameReader reader_;
  PseudoTerminal line_;
  int logFd_ = -1;
  unsigned lineGeneration_ = 0;  // counts the lines opened
  bool lineLost_ = false;        // a new line could not be opened after a hang-up
  unsigned writesKept_ = 0;      // for --silent-after-writes
};

}  // namespace zal::sim
