// The serial port of the system the core was built for: termios on POSIX, Win32 on Windows.
#pragma once

#include <memory>

#include "platform/serial/port_names.h"
#include "platform/serial/serial_port.h"

namespace zal {

/// A port that opens names through `resolver`.
std::unique_ptr<ISerialPort> MakeSystemSerialPort(PortDeviceResolver resolver);

}  // namespace zal
