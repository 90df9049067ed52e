// SaveFileDurably with the system's own calls: a file is on disk only once it and its
// folder have been flushed, which the standard library cannot ask for.
#include <windows.h>

#include "backup_store.h"
#include "platform/system/text_win32.h"

namespace zalctl {

std::string SaveFileDurably(const std::string& folder, const std::string& name,
                            const std::string& contents) {
  const std::wstring target = zal::WidenUtf8(folder + "\\" + name);
  const std::wstring temp = zal::WidenUtf8(folder + "\\." + name + ".tmp");
  const auto failed = [&](const std::string& what) {
    const std::string why = zal::Win32ErrorText(::GetLastError());
    ::DeleteFileW(temp.c_str());
    return what + " in " + folder + ": " + why;
  };
  HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "cannot create a file in " + folder + ": " +
                                        zal::Win32ErrorText(::GetLastError());
  DWORD written = 0;
  const bool ok = ::WriteFile(h, contents.data(), static_cast<DWORD>(contents.size()), &written,
                              nullptr) &&
                  written == contents.size() && ::FlushFileBuffers(h);
  const DWORD error = ok ? 0 : ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    ::SetLastError(error);
    return failed("cannot write the backup");
  }
  if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
    return failed("cannot name the backup " + name);
  return "";
}

}  // namespace zalctl
