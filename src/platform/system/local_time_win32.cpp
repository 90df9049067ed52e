/*
 * Windows LocalTime through localtime_s, which takes the tm first, the time second.
 */
#include "platform/system/local_time.h"

namespace zal {

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  ::localtime_s(&tm, &t);
  return tm;
}

}  // namespace zal
