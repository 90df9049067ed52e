// BackupFolder with the system's own calls on Windows: a folder or file that is a reparse
// point (a symbolic link or a junction) is refused; a file is flushed before it gets its
// name, and the name is given without replacing one that is taken. The folder is found by
// its path each time (the user's own %LOCALAPPDATA%, which no other user may change).
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/files/backup_folder.h"
#include "platform/system/text_win32.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

std::string LastError() { return Win32ErrorText(::GetLastError()); }

Error Failed(std::string words) { return {Error::Kind::Io, std::move(words)}; }
// `pattern` with %1 the path and %2 the system's words for the last error; a name that is
// not there is told apart: for a folder, it only means no backup yet.
Error FailedNow(std::string_view pattern, const std::string& path) {
  const DWORD error = ::GetLastError();
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return {missing ? Error::Kind::NotFound : Error::Kind::Io,
          Worded(pattern, {path, Win32ErrorText(error)})};
}

// The words about the entry `path`, or about the entry in question when `path` is empty
// (the caller names it): `named` and `unnamed` are the two forms of one sentence.
Error About(const std::string& path, const char* named, const char* unnamed) {
  return Failed(Worded(path.empty() ? unnamed : named, {path}));
}

// Why the entry `wide` (named `path` in the words) may not be used: a link or junction, or
// not of the kind asked. None when it may.
std::optional<Error> EntryRefusal(const std::wstring& wide, bool folder, const std::string& path) {
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (a & FILE_ATTRIBUTE_REPARSE_POINT)
    return About(path, N_("%1 is a symbolic link, which zalctl does not follow there"),
                 N_("is a symbolic link, which zalctl does not follow there"));
  if (folder != ((a & FILE_ATTRIBUTE_DIRECTORY) != 0))
    return folder ? Failed(Worded(N_("%1 is not a folder"), {path}))
                  : About(path, N_("%1 is not a regular file"), N_("is not a regular file"));
  return std::nullopt;
}

}  // namespace

Result<BackupFolder> BackupFolder::Open(const std::string& directory, const std::string& name,
                                        bool create) {
  const std::string path = directory + "\\" + name;
  const std::wstring wide = WidenUtf8(path);
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(WidenUtf8(directory)), ec);
    if (ec) return Failed(Worded(N_("cannot create %1: %2"), {path, ec.message()}));
    if (!::CreateDirectoryW(wide.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return FailedNow(N_("cannot create %1: %2"), path);
  }
  if (auto refusal = EntryRefusal(wide, true, path)) return *refusal;
  if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
    return FailedNow(N_("%1: cannot be opened: %2"), path);
  return BackupFolder(path, -1);
}

BackupFolder::BackupFolder(BackupFolder&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_) {}

BackupFolder::~BackupFolder() = default;

std::string BackupFolder::PathOf(const std::string& name) const { return path_ + "\\" + name; }

Result<std::vector<std::string>> BackupFolder::Names() const {
  WIN32_FIND_DATAW found{};
  HANDLE h = ::FindFirstFileW(WidenUtf8(path_ + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return FailedNow(N_("cannot list %1: %2"), path_);
  std::vector<std::string> names;
  do {
    const std::string name = NarrowToUtf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
  return names;
}

Result<std::string> BackupFolder::Read(const std::string& name, std::size_t maxBytes) const {
  const std::wstring wide = WidenUtf8(PathOf(name));
  if (auto refusal = EntryRefusal(wide, false, "")) return *refusal;
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FailedNow(N_("cannot be read: %2"), "");
  // In pieces, so that a backup of a few hundred bytes costs no more than that.
  std::string text;
  char piece[8192];
  DWORD got = 0;
  while (text.size() <= maxBytes &&
         ::ReadFile(
             h, piece,
             static_cast<DWORD>(std::min<std::size_t>(sizeof piece, maxBytes + 1 - text.size())),
             &got, nullptr) &&
         got > 0)
    text.append(piece, got);
  ::CloseHandle(h);
  return text;
}

Result<SavedFile> BackupFolder::SaveDurably(const std::vector<std::string>& names,
                                            const std::string& contents) const {
  const std::wstring temp = WidenUtf8(PathOf("." + names.front() + ".tmp"));
  // `what` has %1 for this folder, %2 for the system's reason and %3 for `name`.
  const auto failed = [&](const char* what, const std::string& name = {}) {
    std::string words = Worded(what, {path_, LastError(), name});
    if (!::DeleteFileW(temp.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
      words += "; " + Worded(N_("its temporary file could not be removed: %1"), {LastError()});
    return Failed(std::move(words));
  };
  HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return Failed(Worded(N_("cannot create a file in %1: %2"), {path_, LastError()}));
  DWORD written = 0;
  const bool ok =
      ::WriteFile(h, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
      written == contents.size() && ::FlushFileBuffers(h);
  const DWORD error = ok ? 0 : ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    ::SetLastError(error);
    return failed(N_("cannot write the backup in %1: %2"));
  }
  // Without MOVEFILE_REPLACE_EXISTING a name that is taken is never replaced.
  for (const std::string& name : names) {
    if (::MoveFileExW(temp.c_str(), WidenUtf8(PathOf(name)).c_str(), MOVEFILE_WRITE_THROUGH))
      return SavedFile{name};
    if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
      return failed(N_("cannot name the backup %3 in %1: %2"), name);
  }
  return failed(N_("cannot name the backup %3 in %1: %2"), names.front());
}

Result<void> BackupFolder::Remove(const std::string& name) const {
  const std::wstring wide = WidenUtf8(PathOf(name));
  if (auto refusal = EntryRefusal(wide, false, PathOf(name))) return *refusal;
  if (!::DeleteFileW(wide.c_str())) return FailedNow(N_("cannot remove %1: %2"), PathOf(name));
  return {};
}

}  // namespace zal
