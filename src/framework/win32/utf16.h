// Text at the Win32 boundary: UTF-16 there, UTF-8 inside.
#pragma once

#include <string>

namespace zal {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace zal
