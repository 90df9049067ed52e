// Text at the Win32 boundary: the core keeps UTF-8, the wide Win32 calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace zal {

std::wstring WidenUtf8(std::string_view text);
std::string NarrowToUtf8(std::wstring_view text);

/// The system's words for a GetLastError code ("Access is denied."), without the line
/// ending; "error N" when the system has none.
std::string Win32ErrorText(unsigned long error);

}  // namespace zal
