/*
 * Derives read and write deadlines from PortTimeouts; a read ends at its total deadline or an
 * interval after its last byte, whichever comes first.
 */
#include "platform/serial/read_timer.h"

#include <algorithm>

namespace zal {

ReadTimer::ReadTimer(SteadyTime start, std::size_t size, const PortTimeouts& timeouts)
    : total_(start + timeouts.readConstant + timeouts.readPerByte * static_cast<long>(size)),
      interval_(timeouts.readInterval) {}

std::optional<std::chrono::nanoseconds> ReadTimer::Remaining(SteadyTime now) const {
  SteadyTime end = total_;
  // The interval limit is "more than" readInterval: waiting exactly that long is allowed.
  if (lastByte_) end = std::min(end, *lastByte_ + interval_);
  if (now >= end) return std::nullopt;
  return end - now;
}

ReadEnd ReadTimer::Expired(SteadyTime now) const {
  // Reports TotalTimeout once the total deadline is reached; otherwise only the interval limit can
  // have run out, e.g. total at 100 ms, last byte at 20 ms plus a 30 ms interval, now 50 ms gives
  // IntervalTimeout.
  return now >= total_ ? ReadEnd::TotalTimeout : ReadEnd::IntervalTimeout;
}

SteadyTime WriteDeadline(SteadyTime start, std::size_t size, const PortTimeouts& timeouts) {
  return start + timeouts.writeConstant + timeouts.writePerByte * static_cast<long>(size);
}

}  // namespace zal
