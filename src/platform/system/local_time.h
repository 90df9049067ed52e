// The local time of day, safe to ask from several threads at once.
#pragma once

#include <ctime>

namespace zal {

/// The broken-down local time of `t` (localtime_r on POSIX, localtime_s on Windows).
std::tm LocalTime(std::time_t t);

}  // namespace zal
