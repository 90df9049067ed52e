// The deadlines of one read or write, kept apart from the I/O so that they can be
// checked with any clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/serial/serial_port.h"

namespace zal {

using SteadyTime = std::chrono::steady_clock::time_point;

/// A read of n bytes ends at start + readConstant + n * readPerByte, or when more than
/// readInterval passes after a received byte before the next one.
class ReadTimer {
 public:
  ReadTimer(SteadyTime start, std::size_t size, const PortTimeouts& timeouts);

  /// Call whenever bytes arrive.
  void OnBytes(SteadyTime now) { lastByte_ = now; }
  /// How long to wait for more at `now`; nullopt once the read has run out of time.
  std::optional<std::chrono::nanoseconds> Remaining(SteadyTime now) const;
  /// Which limit ran out (call after Remaining gave nullopt).
  ReadEnd Expired(SteadyTime now) const;

 private:
  SteadyTime total_;
  std::optional<SteadyTime> lastByte_;
  std::chrono::milliseconds interval_;
};

/// The moment a write of `size` bytes begun at `start` gives up.
SteadyTime WriteDeadline(SteadyTime start, std::size_t size, const PortTimeouts& timeouts);

}  // namespace zal
