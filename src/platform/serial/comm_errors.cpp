#include "platform/serial/comm_errors.h"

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

}  // namespace

OpenFailure OpenFailureOfWin32Error(std::uint32_t error) {
  switch (error) {
    case kFileNotFound:
    case kPathNotFound:
    case kBadUnit:
    case kNotReady:
    case kBadNetPath:
    case kDevNotExist:
    case kInvalidName:
    case kDeviceNotConnected:
    case kDeviceRemoved: return OpenFailure::NoSuchDevice;
    case kAccessDenied:
    case kSharingViolation:
    case kDeviceInUse: return OpenFailure::Busy;
    case kPrivilegeNotHeld: return OpenFailure::PermissionDenied;
    default: return OpenFailure::Other;
  }
}

}  // namespace zal
