// Assembles request frames from the bytes as they come off the line: command code (two
// bytes, low first), length, that many payload bytes, checksum. The length byte alone
// delimits a frame; a frame that stops arriving half-way is dropped after a pause so that
// the next byte starts a fresh one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/frame.h"

namespace zal::sim {

using Clock = std::chrono::steady_clock;

/// One byte at 9600 bit/s with a start bit, 8 data bits and a stop bit: 10 bits.
inline constexpr std::chrono::nanoseconds kByteTime9600{1'041'667};
/// How long a frame may pause between two of its bytes before it is given up.
inline constexpr std::chrono::milliseconds kStallLimit{300};

/// A complete frame as received. Its checksum has not been judged.
struct ReceivedFrame {
  std::vector<std::uint8_t> bytes;
  /// When its last byte had arrived, counting the line's speed when the reader paces.
  Clock::time_point readyAt;

  /// Its code, length, payload and checksum.
  FrameView view() const { return FrameView(bytes); }
};

class FrameReader {
 public:
  /// `byteTime` zero takes bytes as fast as they come; otherwise no byte counts as
  /// received before the line could have carried it at that speed, so a burst of n bytes
  /// is ready n byte times after its first byte.
  explicit FrameReader(Clock::duration byteTime = Clock::duration::zero(),
                       Clock::duration stallLimit = kStallLimit);

  /// Takes one byte that was read at `arrival`; returns the frame it completes, if any.
  /// Call DiscardStalled first with the time the bytes were read.
  std::optional<ReceivedFrame> Push(std::uint8_t byte, Clock::time_point arrival);

  /// When a partial frame waits for its next byte beyond the stall limit at `now`, drops
  /// it and returns its bytes; otherwise returns nothing.
  std::vector<std::uint8_t> DiscardStalled(Clock::time_point now);

  /// When the partial frame being assembled will be given up; none without one.
  std::optional<Clock::time_point> StallDeadline() const;

  /// Forgets the partial frame and the line's timing, as after a new line is opened.
  void Reset();

 private:
  Clock::duration byteTime_;
  Clock::duration stallLimit_;
  std::vector<std::uint8_t> partial_;
  Clock::time_point lastArrival_{};
  Clock::time_point lineFreeAt_{};  // when the line has finished carrying the last byte
};

}  // namespace zal::sim
