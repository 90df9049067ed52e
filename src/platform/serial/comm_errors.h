// What a failed open of a Win32 serial port means, from its GetLastError code; plain code,
// so that the mapping is checked on any system.
#pragma once

#include <cstdint>

#include "platform/serial/serial_port.h"

namespace zal {

/// Why CreateFile failed, from its GetLastError code. The serial driver answers an open
/// of a port that is already open with "access denied", so on a port that code is Busy.
OpenFailure OpenFailureOfWin32Error(std::uint32_t error);

}  // namespace zal
