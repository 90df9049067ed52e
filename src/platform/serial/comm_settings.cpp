#include "platform/serial/comm_settings.h"

#include <algorithm>
#include <limits>

namespace zal {
namespace {

// Error codes of GetLastError, as Windows documents them; spelled out here so that the
// mapping builds and is tested on systems without the Windows headers.
enum : std::uint32_t {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kBadUnit = 20,
  kNotReady = 21,
  kSharingViolation = 32,
  kBadNetPath = 53,
  kDevNotExist = 55,
  kInvalidName = 123,
  kDeviceInUse = 2404,
  kDeviceNotConnected = 1167,
  kDeviceRemoved = 1617,
  kPrivilegeNotHeld = 1314,
};

std::uint32_t Milliseconds(std::chrono::milliseconds ms) {
  constexpr auto max = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms.count(), 0, max));
}

}  // namespace

CommState ZalCommState() {
  CommState s;  // every field zero, as the DCB is cleared before it is filled
  s.DCBlength = 28;
  s.BaudRate = 9600;
  s.fBinary = 1;
  s.ByteSize = 8;
  s.Parity = 0;
  s.StopBits = 0;
  return s;
}

CommTimeouts ZalCommTimeouts(const PortTimeouts& timeouts) {
  CommTimeouts t;
  t.ReadIntervalTimeout = Milliseconds(timeouts.readInterval);
  t.ReadTotalTimeoutMultiplier = Milliseconds(timeouts.readPerByte);
  t.ReadTotalTimeoutConstant = Milliseconds(timeouts.readConstant);
  t.WriteTotalTimeoutMultiplier = Milliseconds(timeouts.writePerByte);
  t.WriteTotalTimeoutConstant = Milliseconds(timeouts.writeConstant);
  return t;
}

OpenFailure OpenFailureOfWin32Error(std::uint32_t error) {
  switch (error) {
    case kFileNotFound: case kPathNotFound: case kBadUnit: case kNotReady: case kBadNetPath:
    case kDevNotExist: case kInvalidName: case kDeviceNotConnected: case kDeviceRemoved:
      return OpenFailure::NoSuchDevice;
    case kAccessDenied: case kSharingViolation: case kDeviceInUse:
      return OpenFailure::Busy;
    case kPrivilegeNotHeld:
      return OpenFailure::PermissionDenied;
    default:
      return OpenFailure::Other;
  }
}

}  // namespace zal
