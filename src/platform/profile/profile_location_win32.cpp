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

bool Exists(const std::string& path) {
  return ::GetFileAttributesW(WidenUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WidenUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WindowsDirectory() {
  if (std::string windir = Environment(L"WINDIR"); !windir.empty()) return windir;
  wchar_t path[MAX_PATH + 1];
  const UINT n = ::GetWindowsDirectoryW(path, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? NarrowToUtf8(std::wstring(path, n)) : std::string();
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

// A profile that exists, usable or not, is the one read: its problem is reported as any
// other. Only a missing one gives way to the old place.
std::string ProfileToLoad(const std::string& profilePath, std::string_view appName) {
  if (Exists(profilePath)) return profilePath;
  const std::string windir = WindowsDirectory();
  if (windir.empty()) return profilePath;
  const std::string old = windir + "\\" + std::string(appName) + ".INI";
  return IsFile(old) ? old : profilePath;
}

}  // namespace zal
