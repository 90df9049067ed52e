// The serial port on POSIX termios.
#pragma once

#include <optional>

#include "platform/serial/low_latency_posix.h"
#include "platform/serial/port_names.h"
#include "platform/serial/serial_port.h"

namespace zal {

/// A serial port opened by name through a resolver ("COM3" to "/dev/ttyS2", ...).
/// Non-blocking underneath: every wait is a poll() against a deadline of the monotonic clock.
/// After opening it asks the driver for low latency through `driver`, and gives the
/// previous flags back before closing.
class TermiosSerialPort : public ISerialPort {
 public:
  explicit TermiosSerialPort(PortDeviceResolver resolver,
                             ISerialDriverFlags& driver = SystemSerialDriverFlags());
  ~TermiosSerialPort() override;

  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  bool Open(const std::string& name) override;
  bool ApplyLineSettings() override;
  bool ApplyTimeouts(const PortTimeouts& timeouts) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  ReadResult Read(std::uint8_t* data, std::size_t size) override;
  void Close(bool discardPendingOutput) override;
  OpenError LastOpenError() const override { return openError_; }

  /// Opens a device path directly, with the same checks and locking as Open.
  bool OpenDevice(const std::string& path);
  void DiscardInput() override;

 private:
  bool Fail(OpenFailure failure, const std::string& device, int error);

  PortDeviceResolver resolver_;
  ISerialDriverFlags* driver_;
  std::optional<int> driverFlags_;  ///< the flags to give back before closing
  PortTimeouts timeouts_;
  OpenError openError_;
  int fd_ = -1;
};

}  // namespace zal
