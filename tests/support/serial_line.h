// The program's end of a line to zalsim, for tests that talk to it byte by byte: the
// slave of its pseudo-terminal, opened and set up as a serial port.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zal::test {

class SerialLine {
 public:
  /// Opens `path` (O_RDWR | O_NOCTTY, non-blocking) and sets it raw at `speed`, 8N1.
  /// Throws std::runtime_error when it cannot.
  explicit SerialLine(const std::string& path, speed_t speed = B9600);
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  /// Changes the line's settings: `change` gets the current ones, the result is applied.
  void configure(const std::function<void(termios&)>& change);

  /// Writes all of `bytes`. Throws std::runtime_error when it cannot.
  void send(std::span<const std::uint8_t> bytes);

  /// Reads until `count` bytes have arrived, the line hangs up, or `timeout` passes;
  /// returns what arrived.
  std::vector<std::uint8_t> receive(std::size_t count,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(3));

  /// Whether the last receive ended because the line hung up.
  bool hungUp() const { return hungUp_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool hungUp_ = false;
};

}  // namespace zal::test
