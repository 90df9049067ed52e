/*
 * Reads a profile whole and replaces it atomically with POSIX calls. The reader opens without
 * blocking, checks the opened file's type and size, and reads in chunks up to maxSize. The writer
 * writes a temporary file beside the target, flushes it and renames it over the target, reporting
 * the errno of the first call that failed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/profile/profile_file_io.h"
#include "platform/system/wording.h"

namespace zal {

Result<std::string> ReadProfileBytes(const std::string& path, std::size_t maxSize) {
  enum class State { Missing, Usable, Unusable };
  // Why the file is unusable: words of its own, or the errno of the call that failed.
  const char* why = nullptr;
  int error = 0;
  const auto unusable = [&](const char* reason, int err = 0) {
    why = reason;
    error = err;
    return State::Unusable;
  };
  State state = State::Usable;
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    // Only ENOENT counts as missing; any other open failure, such as EACCES, becomes an Io error.
    state = error == ENOENT ? State::Missing : unusable(nullptr, error);
  } else {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      state = unusable(nullptr, errno);
    } else if (S_ISDIR(st.st_mode)) {
      state = unusable(N_("it is a directory"));
    } else if (!S_ISREG(st.st_mode)) {
      state = unusable(N_("it is not a regular file"));
    } else if (static_cast<std::size_t>(st.st_size) > maxSize) {
      state = unusable(N_("it is larger than 1 MiB"));
    } else {
      char buf[8192];
      for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          state = unusable(nullptr, errno);
          break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // Checked again while reading, since the file may have grown after fstat.
        if (text.size() > maxSize) {
          state = unusable(N_("it is larger than 1 MiB"));
          break;
        }
      }
    }
    ::close(fd);
  }
  switch (state) {
    case State::Usable: return text;
    case State::Missing: return Error{Error::Kind::NotFound, std::strerror(error)};
    case State::Unusable: break;
  }
  // Fixed reasons go through Worded; errno failures use strerror.
  return Error{Error::Kind::Io, why ? Worded(why) : std::strerror(error)};
}

Result<void> ReplaceProfileFile(const std::string& path, const std::string& contents, bool exists) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A profile reached through a link is rewritten where it really lives.
  fs::path target = path;
  if (exists) {
    const fs::path real = fs::canonical(target, ec);
    // canonical is tried only for an existing file; on failure the path is used as given.
    if (!ec) target = real;
  }
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Its error is not checked; if the folder cannot be made, mkostemp fails and reports it.
  fs::create_directories(dir, ec);

  // The errno of the first call that failed, for the words of the problem.
  int error = 0;
  const auto failed = [&] {
    // Keeps the first failure's errno, and uses EIO where errno is 0, as after a write of zero
    // bytes.
    if (error == 0) error = errno ? errno : EIO;
    return false;
  };
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    failed();
    return Error{Error::Kind::Io, std::strerror(error)};
  }
  struct stat st {};
  // Keeps the old permission bits; a new file gets 0644 instead of the 0600 that mkostemp uses.
  const mode_t mode = (exists && ::stat(target.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0 || failed();
  for (std::size_t done = 0; ok && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = failed();
    else
      done += static_cast<std::size_t>(n);
  }
  ok = ok && (::fsync(fd) == 0 || failed());
  // close runs even after an earlier failure, because ok is tested after it.
  ok = (::close(fd) == 0 || failed()) && ok;
  ok = ok && (::rename(tmpl.c_str(), target.c_str()) == 0 || failed());
  // The temporary file is removed so that a failed save leaves only the old profile.
  if (!ok) {
    ::unlink(tmpl.c_str());
    return Error{Error::Kind::Io, std::strerror(error)};
  }
  return {};
}

}  // namespace zal
