/*
 * Converts text between UTF-8 and UTF-16 for Win32 calls. Each direction first asks the system for
 * the converted length, then converts into a string of exactly that size.
 */
#include "framework/win32/utf16.h"

#include "framework/win32/windows_h.h"

namespace zal {

std::wstring Widen(const std::string& utf8) {
  // Empty input returns at once, because the system cannot convert zero characters.
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace zal
