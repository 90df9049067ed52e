// The machine's own noise, as a control for the figures on pseudo-terminals: one thread
// writes a byte to a pty master every 1.04 ms (9600 bit/s) on an absolute schedule, as
// zalsim --pace does, and the main thread waits for each in ppoll(), as the port does.
// Prints how late each byte was read against its schedule: median, 90th, 99th
// percentile and the maximum, and how many bytes were more than 10 ms late.
//   pty_latency [BYTES]   (default 2000, about two seconds)
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void SleepUntil(Clock::time_point when) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
  const timespec at{static_cast<time_t>(ns.count() / 1'000'000'000),
                    static_cast<long>(ns.count() % 1'000'000'000)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 1;
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) return 1;
  termios t{};
  ::tcgetattr(slave, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave, TCSANOW, &t);

  const auto byteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 9600);
  std::vector<Clock::time_point> due(static_cast<std::size_t>(n));
  const Clock::time_point start = Clock::now() + std::chrono::milliseconds(20);
  for (int i = 0; i < n; ++i) due[static_cast<std::size_t>(i)] = start + byteTime * i;

  std::thread writer([&] {
    for (int i = 0; i < n; ++i) {
      SleepUntil(due[static_cast<std::size_t>(i)]);
      const unsigned char b = static_cast<unsigned char>(i);
      if (::write(master, &b, 1) != 1) std::_Exit(1);
    }
  });

  std::vector<double> lateMs;
  lateMs.reserve(static_cast<std::size_t>(n));
  while (static_cast<int>(lateMs.size()) < n) {
    unsigned char buffer[256];
    const ssize_t got = ::read(slave, buffer, sizeof buffer);
    if (got > 0) {
      const Clock::time_point now = Clock::now();
      for (ssize_t k = 0; k < got; ++k)
        lateMs.push_back(
            std::chrono::duration<double, std::milli>(now - due[lateMs.size()]).count());
      continue;
    }
    pollfd p{slave, POLLIN, 0};
    ::ppoll(&p, 1, nullptr, nullptr);
  }
  writer.join();

  std::sort(lateMs.begin(), lateMs.end());
  const auto at = [&](double q) { return lateMs[static_cast<std::size_t>(q * (n - 1))]; };
  const long over10 = std::count_if(lateMs.begin(), lateMs.end(), [](double x) { return x > 10; });
  std::printf("bytes %d median_ms %.3f p90_ms %.3f p99_ms %.3f max_ms %.3f over10ms %ld\n", n,
              at(0.5), at(0.9), at(0.99), lateMs.back(), over10);
  return 0;
}
