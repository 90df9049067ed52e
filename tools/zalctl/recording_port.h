// A port that reaches no device, for --dry-run: the program's own sequence runs over it,
// and it keeps every frame written to it. Each request is answered at once, so that the
// sequence goes on without waiting out a time-out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial/serial_port.h"

namespace zalctl {

/// What the ports of one dry run share: the frames written, in order, and the answer the
/// device gave to the begin of a session.
struct RecordedLine {
  std::vector<std::vector<std::uint8_t>> frames;
  /// Replayed as the answer to a begin, byte for byte: the firmware query that follows
  /// carries its first payload byte, as it does on the device.
  std::vector<std::uint8_t> beginAnswer;
};

/// Answers a begin with `line.beginAnswer`, every other request with a frame of its own
/// code and no payload, as a device that takes every write does.
class RecordingPort : public zal::ISerialPort {
 public:
  explicit RecordingPort(RecordedLine& line) : line_(line) {}

  bool Open(const std::string& name) override;
  bool ApplyLineSettings() override { return true; }
  bool ApplyTimeouts(const zal::PortTimeouts&) override { return true; }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  zal::ReadResult Read(std::uint8_t* data, std::size_t size) override;
  void Close(bool discardPendingOutput) override;
  zal::OpenError LastOpenError() const override { return {}; }

 private:
  void EndRequest();

  RecordedLine& line_;
  std::vector<std::uint8_t> request_;
  std::vector<std::uint8_t> answer_;
  std::size_t answered_ = 0;  ///< bytes of answer_ handed out
  bool requestDone_ = false;
};

}  // namespace zalctl
