#include "platform/serial/serial_port_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/serial/line_settings_posix.h"
#include "platform/serial/own_terminal_posix.h"
#include "platform/serial/read_timer.h"
#include "platform/serial/system_serial_port.h"

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;

OpenFailure FailureOf(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return OpenFailure::NoSuchDevice;
    case EACCES:
    case EPERM:
    case EROFS: return OpenFailure::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK: return OpenFailure::Busy;
    case EISDIR: return OpenFailure::NotATerminal;
    default: return OpenFailure::Other;
  }
}

// Waits for `events` on fd until `deadline`; returns the revents, 0 on time-out.
short WaitFor(int fd, short events, SteadyTime deadline) {
  for (;;) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    const auto sec = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec ts{static_cast<time_t>(sec.count()),
                      static_cast<long>((left - sec) / std::chrono::nanoseconds(1))};
    pollfd p{fd, events, 0};
    const int r = ::ppoll(&p, 1, &ts, nullptr);
    if (r > 0) return p.revents;
    if (r == 0) return 0;
    if (errno != EINTR) return POLLERR;
  }
}

// Waits until the output queued on fd has gone out on the line, for no longer than the
// write time-out of what is queued; never tcdrain(), which has no time-out. False when some
// is still queued. A port that cannot tell (and a pseudo-terminal, whose output is with
// the other side at once) has nothing queued.
bool DrainOutput(int fd, const PortTimeouts& timeouts) {
  int queued = 0;
  if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
  const SteadyTime deadline = WriteDeadline(Clock::now(), std::size_t(queued), timeouts);
  // Ten bits a byte at the line's 9600 bit/s: about a millisecond each.
  constexpr auto kByteTime = std::chrono::microseconds(10'000'000 / 9600);
  while (queued > 0) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(left, queued * kByteTime));
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0) return true;
  }
  return true;
}

}  // namespace

std::unique_ptr<ISerialPort> MakeSystemSerialPort(PortDeviceResolver resolver) {
  return std::make_unique<TermiosSerialPort>(std::move(resolver), SystemSerialDriverFlags());
}

TermiosSerialPort::TermiosSerialPort(PortDeviceResolver resolver, ISerialDriverFlags& driver)
    : resolver_(std::move(resolver)), driver_(&driver) {}

TermiosSerialPort::~TermiosSerialPort() {
  if (fd_ >= 0) Close(true);
}

bool TermiosSerialPort::Fail(OpenFailure failure, const std::string& device, int error) {
  openError_ = {failure, device, error};
  return false;
}

bool TermiosSerialPort::Open(const std::string& name) {
  const std::optional<std::string> device = resolver_ ? resolver_(name) : std::nullopt;
  if (!device) return Fail(OpenFailure::NoSuchDevice, "", 0);
  return OpenDevice(*device);
}

bool TermiosSerialPort::OpenDevice(const std::string& path) {
  if (fd_ >= 0) Close(true);
  openError_ = {};
  // Nothing that is not a character device is ever opened for writing.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(FailureOf(errno), path, errno);
  if (!S_ISCHR(st.st_mode)) return Fail(OpenFailure::NotATerminal, path, 0);
  if (IsOwnTerminal(st.st_rdev)) return Fail(OpenFailure::OwnTerminal, path, 0);

  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(FailureOf(errno), path, errno);
  if (IsControllingTerminal(fd)) {
    ::close(fd);
    return Fail(OpenFailure::OwnTerminal, path, 0);
  }
  if (!::isatty(fd)) {
    ::close(fd);
    return Fail(OpenFailure::NotATerminal, path, 0);
  }
  // The flock makes the port busy for every user, root included; TIOCEXCL keeps other
  // users' opens out as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err == EWOULDBLOCK ? OpenFailure::Busy : FailureOf(err), path, err);
  }
  if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
    const int err = errno;
    ::close(fd);
    return Fail(FailureOf(err), path, err);
  }
  driverFlags_ = RequestLowLatency(*driver_, fd);
  ::tcflush(fd, TCIFLUSH);  // bytes left over from earlier traffic
  fd_ = fd;
  return true;
}

void TermiosSerialPort::DiscardInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

bool TermiosSerialPort::ApplyLineSettings() {
  termios t{};
  if (fd_ < 0 || ::tcgetattr(fd_, &t) != 0) return false;
  ApplyZalLineSettings(t);
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
  termios actual{};
  if (::tcgetattr(fd_, &actual) != 0 || !HasZalLineSettings(actual)) return false;
  int lines = TIOCM_DTR | TIOCM_RTS;
  // A pseudo-terminal has no modem lines; that is not a failure.
  if (::ioctl(fd_, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL) return false;
  return true;
}

bool TermiosSerialPort::ApplyTimeouts(const PortTimeouts& timeouts) {
  if (fd_ < 0) return false;
  timeouts_ = timeouts;
  return true;
}

std::size_t TermiosSerialPort::Write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return 0;
  const SteadyTime deadline = WriteDeadline(Clock::now(), size, timeouts_);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    const short ev = WaitFor(fd_, POLLOUT, deadline);
    if (!(ev & POLLOUT)) break;
  }
  return done;
}

ReadResult TermiosSerialPort::Read(std::uint8_t* data, std::size_t size) {
  ReadResult result;
  if (fd_ < 0) {
    result.end = ReadEnd::Failed;
    return result;
  }
  ReadTimer timer(Clock::now(), size, timeouts_);
  bool hungUp = false;
  while (result.count < size) {
    const ssize_t n = ::read(fd_, data + result.count, size - result.count);
    if (n > 0) {
      result.count += static_cast<std::size_t>(n);
      timer.OnBytes(Clock::now());
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      result.end = ReadEnd::Disconnected;
      return result;
    }
    if (n < 0 && errno != EAGAIN) {
      result.end = ReadEnd::Failed;
      return result;
    }
    // Nothing to read. With VMIN = VTIME = 0 a terminal answers 0 rather than EAGAIN, and
    // so does one that has hung up: the poll before tells the two apart.
    if (hungUp) {
      result.end = ReadEnd::Disconnected;
      return result;
    }
    const SteadyTime now = Clock::now();
    const auto left = timer.Remaining(now);
    if (!left) {
      result.end = timer.Expired(now);
      return result;
    }
    const short ev = WaitFor(fd_, POLLIN, now + *left);
    if (ev & (POLLHUP | POLLERR | POLLNVAL)) hungUp = true;  // read what is left, then stop
  }
  result.end = ReadEnd::Complete;
  return result;
}

void TermiosSerialPort::Close(bool discardPendingOutput) {
  if (fd_ < 0) return;
  // close() would otherwise wait out the driver's closing time for unsent output. Only
  // output still queued is discarded: on a pseudo-terminal a flush would also throw away
  // what has already reached the other side and is waiting to be read there.
  if (discardPendingOutput || !DrainOutput(fd_, timeouts_)) ::tcflush(fd_, TCOFLUSH);
  if (driverFlags_) driver_->Set(fd_, *driverFlags_);
  driverFlags_.reset();
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace zal
