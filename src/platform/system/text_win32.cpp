/*
 * Converts between UTF-8 and UTF-16 with the Win32 conversion calls, each made twice: once to size
 * the output, once to fill it. Win32ErrorText lets the system allocate the message text, copies
 * and frees it, and strips its trailing line end and blanks.
 */
#include "platform/system/text_win32.h"

#include <windows.h>

namespace zal {

std::wstring WidenUtf8(std::string_view text) {
  // Empty input returns early, since the conversion call fails on a zero length.
  if (text.empty()) return {};
  const int n =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string NarrowToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                        nullptr, nullptr);
  return narrow;
}

std::string Win32ErrorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // n counts characters without the terminator; 0 means the system has no text for this code.
  std::wstring text = n ? std::wstring(buffer, n) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  // System messages end in CR LF, and sometimes a space before it.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  // A code with no system text, e.g. 12345, gives "error 12345".
  return text.empty() ? "error " + std::to_string(error) : NarrowToUtf8(text);
}

}  // namespace zal
