/*
 * Reads a profile whole and replaces it atomically with Win32 calls. The reader checks the
 * attributes first to reject directories, then opens the file, rejects non-disk handles and
 * oversize files, and reads in chunks. The writer creates a uniquely named temporary file beside
 * the target, writes and flushes it, then moves it over the target, reporting the error of the
 * first call that failed.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/profile/profile_file_io.h"
#include "platform/system/text_win32.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

bool IsMissing(DWORD error) {
  // A missing folder on the path also counts as a missing profile.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A name for the temporary file that no other save in this or another process uses.
std::wstring TemporaryName(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the atomic counter separates saves within one, e.g.
  // "a.ini.<pid>.0.tmp" then "a.ini.<pid>.1.tmp".
  return target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
         std::to_wstring(counter++) + L".tmp";
}

}  // namespace

Result<std::string> ReadProfileBytes(const std::string& path, std::size_t maxSize) {
  enum class State { Missing, Usable, Unusable };
  std::string why;
  const auto unusable = [&](std::string reason) {
    why = std::move(reason);
    return State::Unusable;
  };
  const auto missing = [&](DWORD error) {
    why = Win32ErrorText(error);
    return State::Missing;
  };
  State state = State::Usable;
  std::string text;
  const std::wstring wide = WidenUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    state = IsMissing(error) ? missing(error) : unusable(Win32ErrorText(error));
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    state = unusable(Worded(N_("it is a directory")));
  } else {
    // Sharing read and write lets other programs keep the file open while it is read.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // The file may vanish between the attribute check and the open, so missing is checked again
      // here.
      state = IsMissing(error) ? missing(error) : unusable(Win32ErrorText(error));
    } else if (::GetFileType(h) != FILE_TYPE_DISK) {
      state = unusable(Worded(N_("it is not a regular file")));
    } else if (!::GetFileSizeEx(h, &size)) {
      state = unusable(Win32ErrorText(::GetLastError()));
    } else if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
      state = unusable(Worded(N_("it is larger than 1 MiB")));
    } else {
      char buf[8192];
      for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
          state = unusable(Win32ErrorText(::GetLastError()));
          break;
        }
        if (n == 0) break;
        text.append(buf, n);
        if (text.size() > maxSize) {
          state = unusable(Worded(N_("it is larger than 1 MiB")));
          break;
        }
      }
    }
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  switch (state) {
    case State::Usable: return text;
    // A missing file's message is the system's text for its error code.
    case State::Missing: return Error{Error::Kind::NotFound, why};
    case State::Unusable: break;
  }
  return Error{Error::Kind::Io, why};
}

Result<void> ReplaceProfileFile(const std::string& path, const std::string& contents,
                                bool /*exists*/) {
  const std::wstring target = WidenUtf8(path);
  std::error_code ec;
  // Folders are created only when the path names a parent; the result is not checked, and a
  // failure then shows in CreateFileW.
  const std::filesystem::path dir = std::filesystem::path(target).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);

  // The error of the first call that failed, for the words of the problem.
  DWORD error = 0;
  const auto failed = [&] {
    if (error == 0) error = ::GetLastError();
    return false;
  };
  const std::wstring temporary = TemporaryName(target);
  // CREATE_NEW fails instead of overwriting a file that already has this name.
  const HANDLE h = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Error{Error::Kind::Io, Win32ErrorText(::GetLastError())};
  bool ok = true;
  for (std::size_t done = 0; ok && done < contents.size();) {
    DWORD n = 0;
    // At most 1 MiB per call, so the size fits the DWORD argument.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - done, 1 << 20));
    // A call that writes nothing counts as failure, which ends the loop instead of spinning.
    ok = (::WriteFile(h, contents.data() + done, chunk, &n, nullptr) && n > 0) || failed();
    done += n;
  }
  ok = ok && (::FlushFileBuffers(h) || failed());
  // The handle is closed even after a failed write, because ok is tested after it.
  ok = (::CloseHandle(h) || failed()) && ok;
  // Replaces the old profile in one step, and returns only once the move is on the disk.
  ok = ok && (::MoveFileExW(temporary.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
              failed());
  if (!ok) {
    ::DeleteFileW(temporary.c_str());
    return Error{Error::Kind::Io, Win32ErrorText(error)};
  }
  return {};
}

}  // namespace zal
