// The serial port on the Win32 communications functions (Windows only).
#pragma once

#include "platform/serial/comm_settings.h"
#include "platform/serial/port_names.h"
#include "platform/serial/serial_port.h"

#include <windows.h>

namespace zal {

/// The DCB that SetCommState receives: cleared in all its bytes, then every field of `s`.
DCB ToDcb(const CommState& s);
/// The COMMTIMEOUTS that SetCommTimeouts receives.
COMMTIMEOUTS ToCommTimeouts(const CommTimeouts& t);

/// A serial port opened by name through a resolver ("COM3" to "\\.\COM3", ...), for
/// exclusive use and synchronous I/O. Its time-outs are the driver's own: a read returns
/// what arrived when the driver's read time-outs end it.
class Win32SerialPort : public ISerialPort {
 public:
  explicit Win32SerialPort(PortDeviceResolver resolver);
  ~Win32SerialPort() override;

  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

  bool Open(const std::string& name) override;
  bool ApplyLineSettings() override;
  bool ApplyTimeouts(const PortTimeouts& timeouts) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  ReadResult Read(std::uint8_t* data, std::size_t size) override;
  void Close(bool discardPendingOutput) override;
  void DiscardInput() override;
  OpenError LastOpenError() const override { return openError_; }

  /// Opens a device path ("\\.\COM12") directly, with the same checks as Open.
  bool OpenDevice(const std::string& path);

 private:
  bool Fail(OpenFailure failure, const std::string& device, unsigned long error);

  PortDeviceResolver resolver_;
  PortTimeouts timeouts_;
  OpenError openError_;
  void* handle_ = nullptr;  // a HANDLE; null when closed
};

}  // namespace zal
