// The driver's low-latency mode. Many USB-serial adapters hold received bytes for a latency
// timer (16 ms by default on FTDI chips) before passing them on; the serial flag
// ASYNC_LOW_LATENCY asks the driver not to. It is asked for after a port opens and the
// previous flags are given back before it closes; a driver that has no serial flags (a
// pseudo-terminal) or refuses to change them is no failure.
#pragma once

#include <optional>

namespace zal {

/// The driver's serial flags (TIOCGSERIAL / TIOCSSERIAL), behind an interface so that tests
/// can see what is asked for and given back.
class ISerialDriverFlags {
 public:
  virtual ~ISerialDriverFlags() = default;
  /// The flags of the open terminal `fd`; nullopt when the driver has none.
  virtual std::optional<int> Get(int fd) = 0;
  /// Sets the flags; false when the driver refuses.
  virtual bool Set(int fd, int flags) = 0;
};

/// The real ioctls.
ISerialDriverFlags& SystemSerialDriverFlags();

/// Asks the driver of `fd` for low latency. Returns the flags to give back before closing,
/// nullopt when nothing was changed (no flags, already low latency, or refused).
std::optional<int> RequestLowLatency(ISerialDriverFlags& driver, int fd);

}  // namespace zal
