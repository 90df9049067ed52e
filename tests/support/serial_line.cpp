/*
 * Opens a terminal device as a raw serial line and moves bytes over it with deadlines, so tests
 * can talk to zalsim's pseudo-terminal directly. The descriptor stays non-blocking throughout, so
 * send and receive do their waiting in poll rather than in write or read, and receive records
 * whether the far end hung up.
 */
#include "support/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zal::test {
namespace {

using Clock = std::chrono::steady_clock;

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

SerialLine::SerialLine(const std::string& path, speed_t speed) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw Failure("cannot open " + path);
  // CLOCAL makes the line ignore the modem status lines, so the port works without a carrier,
  // which a pseudo-terminal does not raise.
  configure([speed](termios& t) {
    ::cfmakeraw(&t);
    t.c_cflag |= CREAD | CLOCAL;
    ::cfsetspeed(&t, speed);
  });
}

SerialLine::~SerialLine() {
  if (fd_ >= 0) ::close(fd_);
}

void SerialLine::configure(const std::function<void(termios&)>& change) {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) throw Failure("tcgetattr");
  change(t);
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) throw Failure("tcsetattr");
}

void SerialLine::send(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
    } else {
      throw Failure("write");
    }
  }
}

std::vector<std::uint8_t> SerialLine::receive(std::size_t count,
                                              std::chrono::milliseconds timeout) {
  std::vector<std::uint8_t> bytes;
  hungUp_ = false;
  const Clock::time_point deadline = Clock::now() + timeout;
  while (bytes.size() < count) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::uint8_t chunk[256];
    // Never asks for more than is still missing, so a count of 300 reads at most 256 and then 44,
    // and no byte past count is taken.
    const std::size_t want = std::min(sizeof chunk, count - bytes.size());
    const ssize_t n = ::read(fd_, chunk, want);
    if (n > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    } else {
      hungUp_ = true;  // a read of 0 bytes or EIO: the other end has gone
      break;
    }
  }
  return bytes;
}

}  // namespace zal::test
