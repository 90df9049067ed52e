#include "platform/serial/low_latency_posix.h"

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace zal {
namespace {

#ifdef __linux__
constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
#else
constexpr int kLowLatency = 1 << 13;  // the value Linux gives it; no other system asks for it
#endif

class SystemFlags : public ISerialDriverFlags {
 public:
#ifdef __linux__
  std::optional<int> Get(int fd) override {
    serial_struct s{};
    if (::ioctl(fd, TIOCGSERIAL, &s) != 0) return std::nullopt;
    return s.flags;
  }
  bool Set(int fd, int flags) override {
    // TIOCSSERIAL takes the whole structure; everything but the flags goes back unchanged,
    // which lets a user who is not root change the flags that are the user's to change.
    serial_struct s{};
    if (::ioctl(fd, TIOCGSERIAL, &s) != 0) return false;
    s.flags = flags;
    return ::ioctl(fd, TIOCSSERIAL, &s) == 0;
  }
#else
  std::optional<int> Get(int) override { return std::nullopt; }
  bool Set(int, int) override { return false; }
#endif
};

}  // namespace

ISerialDriverFlags& SystemSerialDriverFlags() {
  static SystemFlags flags;
  return flags;
}

std::optional<int> RequestLowLatency(ISerialDriverFlags& driver, int fd) {
  const std::optional<int> flags = driver.Get(fd);
  if (!flags || (*flags & kLowLatency)) return std::nullopt;
  if (!driver.Set(fd, *flags | kLowLatency)) return std::nullopt;
  return flags;
}

}  // namespace zal
