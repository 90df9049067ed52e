/*
 * Chooses the folder for backups from the environment, falling back step by step to a home
 * directory and finally to the current folder.
 */
#include "backup_location.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32_text.h"
#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace zalctl {

#ifdef _WIN32

namespace {
std::string Environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  // The call returns the length copied, the size needed when the buffer is too small, or 0 when
  // the variable is unset; only the first case keeps a value.
  value.resize(got < value.size() ? got : 0);
  return zal::NarrowToUtf8(value);
}
}  // namespace

std::string BackupDirectory() {
  std::string base = Environment(L"LOCALAPPDATA");
  if (base.empty()) {
    const std::string home = Environment(L"USERPROFILE");
    base = home.empty() ? "." : home + "\\AppData\\Local";
  }
  return base + "\\ZalConfig\\backups";
}

#else

std::string BackupDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // Only an absolute XDG_STATE_HOME counts.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zalconfig/backups";
  const char* home = std::getenv("HOME");
  std::string base = (home && home[0]) ? home : "";
  if (base.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  if (base.empty()) base = ".";
  return base + "/.local/state/zalconfig/backups";
}

#endif

}  // namespace zalctl
