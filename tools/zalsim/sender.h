// Puts an answer on the line on its schedule.
#pragma once

#include <cstdint>
#include <span>

#include "frame_reader.h"

namespace zal::sim {

/// Sleeps until `when` on the monotonic clock. Returns false when a stop was asked for.
bool SleepUntil(Clock::time_point when);

enum class SendResult { Sent, Stopped, Failed };

/// Writes `bytes` to the non-blocking descriptor `fd`: byte i at `first` + i * `gap`, all
/// at once at `first` when `gap` is zero. The times are absolute, so the schedule does not
/// drift with the time the writes take.
SendResult SendOnSchedule(int fd, std::span<const std::uint8_t> bytes, Clock::time_point first,
                          Clock::duration gap);

}  // namespace zal::sim
