/*
 * Finds the running executable's path. On Windows it comes from GetModuleFileNameW; elsewhere it
 * is the target of /proc/self/exe. Either way, a failure yields an empty string.
 */
#include "platform/system/executable_path.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system/text_win32.h"
#else
#include <filesystem>
#endif

namespace zal {

std::string RunningExecutablePath() {
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A count below the buffer size means the whole path fit. A count equal to the size means it
    // was cut short.
    if (n < path.size()) return NarrowToUtf8(std::wstring_view(path.data(), n));
    path.resize(path.size() * 2);  // the path was cut short
  }
#else
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
#endif
}

}  // namespace zal
