#include "sender.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "stop_signal.h"

namespace zal::sim {
namespace {

// A write that cannot go out within this long (nobody reads the line and its buffer is
// full) is given up.
constexpr int kWriteTimeoutMs = 1000;

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (StopRequested()) return false;
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, kWriteTimeoutMs);
      if (StopRequested() || ready == 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool SleepUntil(Clock::time_point when) {
  // steady_clock is CLOCK_MONOTONIC on Linux.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
  timespec at{};
  at.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
  at.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
  for (;;) {
    if (StopRequested()) return false;
    // Interrupted by a signal: sleep on towards the same absolute time.
    if (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != EINTR)
      return !StopRequested();
  }
}

SendResult SendOnSchedule(int fd, std::span<const std::uint8_t> bytes, Clock::time_point first,
                          Clock::duration gap) {
  if (bytes.empty()) return SendResult::Sent;
  if (gap == Clock::duration::zero()) {
    if (!SleepUntil(first)) return SendResult::Stopped;
    return WriteAll(fd, bytes) ? SendResult::Sent
                               : (StopRequested() ? SendResult::Stopped : SendResult::Failed);
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!SleepUntil(first + gap * static_cast<long>(i))) return SendResult::Stopped;
    if (!WriteAll(fd, bytes.subspan(i, 1)))
      return StopRequested() ? SendResult::Stopped : SendResult::Failed;
  }
  return SendResult::Sent;
}

}  // namespace zal::sim
