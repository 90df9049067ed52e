/*
 * Fills a zeroed tm through reentrant localtime_r, so threads share no buffer.
 */
#include "platform/system/local_time.h"

namespace zal {

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

}  // namespace zal
