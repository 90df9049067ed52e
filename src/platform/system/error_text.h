// The system's own words for an error code.
#pragma once

#include <string>

namespace zal {

/// What `error` means: an errno value on POSIX, a Win32 error code on Windows.
std::string SystemErrorText(int error);

}  // namespace zal
