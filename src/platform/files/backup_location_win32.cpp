/*
 * Finds the folder for backups under LOCALAPPDATA, or under AppData\Local of USERPROFILE when
 * LOCALAPPDATA is unset or empty, and returns a BadInput error when both are.
 */
#include <windows.h>

#include "platform/files/backup_location.h"
#include "platform/system/text_win32.h"
#include "platform/system/wording.h"

namespace zal {

namespace {
std::string Environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  // GetEnvironmentVariableW returns the length copied, the size needed when the buffer is too
  // small, or 0 when unset; only a length below the buffer size is kept, so anything else yields
  // an empty string.
  value.resize(got < value.size() ? got : 0);
  return NarrowToUtf8(value);
}
}  // namespace

Result<std::string> BackupDirectory() {
  std::string base = Environment(L"LOCALAPPDATA");
  if (base.empty()) {
    const std::string home = Environment(L"USERPROFILE");
    if (home.empty())
      return BadInput(Worded(
          N_("neither LOCALAPPDATA nor USERPROFILE is set, so there is no folder for backups: set "
             "LOCALAPPDATA")));
    base = home + "\\AppData\\Local";
  }
  return base + "\\ZalConfig\\backups";
}

}  // namespace zal
