#include <windows.h>

#include <string>

#include "platform/profile/profile_location.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

std::string Environment(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
  value.resize(got < n ? got : 0);
  return NarrowToUtf8(value);
}

}  // namespace

// The Windows directory, where profiles used to live, is not writable for a normal user;
// the user's roaming application data is.
std::string ConfigDirectory() {
  if (std::string appData = Environment(L"APPDATA"); !appData.empty()) return appData;
  if (std::string home = Environment(L"USERPROFILE"); !home.empty())
    return home + "\\AppData\\Roaming";
  return ".";
}

std::string ProfilePath(std::string_view appName) {
  return ConfigDirectory() + "\\" + std::string(appName) + ".INI";
}

}  // namespace zal
