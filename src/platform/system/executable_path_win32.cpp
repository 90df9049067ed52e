/*
 * Asks Windows for the running executable's path in a growing wide buffer and returns it as UTF-8,
 * or empty on failure.
 */
#include "platform/system/executable_path.h"

#include <windows.h>

#include "platform/system/text_win32.h"

namespace zal {

std::string RunningExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A count equal to the buffer size means the path was cut short.
    if (n < path.size()) return NarrowToUtf8(std::wstring_view(path.data(), n));
    path.resize(path.size() * 2);  // the path was cut short
  }
}

}  // namespace zal
