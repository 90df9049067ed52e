// BackupFolder with the system's own calls: every name is looked up in the folder's
// descriptor without following a link (openat, linkat, unlinkat with O_NOFOLLOW or
// AT_SYMLINK_NOFOLLOW), and a file is on disk only once it and its folder have been
// flushed, which the standard library cannot ask for.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/files/backup_folder.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

std::string Why(int error) { return std::strerror(error); }

Error Failed(std::string words) { return {Error::Kind::Io, std::move(words)}; }
// `pattern` (%1 the path, %2 the system's reason for `error`), its kind told apart: a name
// that is not there, for a folder, only means no backup yet.
Error Failed(std::string_view pattern, const std::string& path, int error) {
  return {error == ENOENT ? Error::Kind::NotFound : Error::Kind::Io,
          Worded(pattern, {path, Why(error)})};
}

// The words about the entry `path`, or about the entry in question when `path` is empty
// (the caller names it): `named` and `unnamed` are the two forms of one sentence.
Error About(const std::string& path, const char* named, const char* unnamed,
            std::string_view more = {}) {
  return Failed(Worded(path.empty() ? unnamed : named, {path, more}));
}

Error OwnedByAnother(const std::string& path, uid_t owner) {
  return About(path, N_("%1 belongs to another user (uid %2)"),
               N_("belongs to another user (uid %2)"), std::to_string(owner));
}

// Why the entry `name` of `dir` may not be used although it could be opened or not: a
// link, not of `kind`, another user's; its words name `path` (none: the caller names it).
std::optional<Error> EntryRefusal(int dir, const std::string& name, mode_t kind,
                                  const std::string& path) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode))
    return About(path, N_("%1 is a symbolic link, which zalctl does not follow there"),
                 N_("is a symbolic link, which zalctl does not follow there"));
  if ((st.st_mode & S_IFMT) != kind)
    return kind == S_IFDIR ? Failed(Worded(N_("%1 is not a folder"), {path}))
                           : About(path, N_("%1 is not a regular file"),
                                   N_("is not a regular file"));
  if (st.st_uid != ::geteuid()) return OwnedByAnother(path, st.st_uid);
  return std::nullopt;
}

std::string TemporaryName(const std::string& name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::string temp = "." + name + ".";
  for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
  return temp;
}

}  // namespace

Result<BackupFolder> BackupFolder::Open(const std::string& directory, const std::string& name,
                                        bool create) {
  const std::string path = directory + "/" + name;
  if (create) {
    // The backup directory itself may lie behind a link of the user's own making.
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) return Failed(Worded(N_("cannot create %1: %2"), {path, ec.message()}));
  }
  const int base = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0)
    return Failed(create ? N_("cannot create %1: %2") : N_("cannot open %1: %2"), path, errno);
  if (create && ::mkdirat(base, name.c_str(), 0700) != 0 && errno != EEXIST) {
    const int error = errno;
    ::close(base);
    return Failed(N_("cannot create %1: %2"), path, error);
  }
  const int fd = ::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int error = errno;
  std::optional<Error> refusal = EntryRefusal(base, name, S_IFDIR, path);
  ::close(base);
  if (fd < 0) return refusal ? *refusal : Failed(N_("%1: cannot be opened: %2"), path, error);
  struct stat st {};
  if (!refusal && ::fstat(fd, &st) == 0 && st.st_uid != ::geteuid())
    refusal = OwnedByAnother(path, st.st_uid);
  if (refusal) {
    ::close(fd);
    return *refusal;
  }
  return BackupFolder(path, fd);
}

BackupFolder::BackupFolder(BackupFolder&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_) {
  other.handle_ = -1;
}

BackupFolder::~BackupFolder() {
  if (handle_ >= 0) ::close(handle_);
}

std::string BackupFolder::PathOf(const std::string& name) const { return path_ + "/" + name; }

Result<std::vector<std::string>> BackupFolder::Names() const {
  const int copy = ::dup(handle_);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!dir) {
    const int error = errno;
    if (copy >= 0) ::close(copy);
    return Failed(N_("cannot list %1: %2"), path_, error);
  }
  ::rewinddir(dir);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error) return Failed(N_("cannot list %1: %2"), path_, error);
  return names;
}

Result<std::string> BackupFolder::Read(const std::string& name, std::size_t maxBytes) const {
  // Not blocking in the open: a FIFO put there would wait for a writer.
  const int fd = ::openat(handle_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    const std::optional<Error> refusal = EntryRefusal(handle_, name, S_IFREG, "");
    return refusal ? *refusal : Failed(N_("cannot be read: %2"), "", error);
  }
  struct stat st {};
  std::optional<Error> problem;
  if (::fstat(fd, &st) != 0)
    problem = Failed(N_("cannot be read: %2"), "", errno);
  else if (!S_ISREG(st.st_mode))
    problem = Failed(Worded(N_("is not a regular file")));
  else if (st.st_uid != ::geteuid())
    problem = OwnedByAnother("", st.st_uid);
  // In pieces, so that a backup of a few hundred bytes costs no more than that.
  std::string text;
  char piece[8192];
  while (!problem && text.size() <= maxBytes) {
    const ssize_t n = ::read(fd, piece, std::min(sizeof piece, maxBytes + 1 - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = Failed(N_("cannot be read: %2"), "", errno);
    if (n <= 0) break;
    text.append(piece, static_cast<std::size_t>(n));
  }
  // A file whose descriptor reports an error at the end is not trusted to have been read.
  if (::close(fd) != 0 && !problem) problem = Failed(N_("cannot be read: %2"), "", errno);
  if (problem) return *problem;
  return text;
}

Result<SavedFile> BackupFolder::SaveDurably(const std::vector<std::string>& names,
                                            const std::string& contents) const {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    temp = TemporaryName(names.front());
    // Readable by its owner only, as a state file is.
    fd =
        ::openat(handle_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failed(N_("cannot create a file in %1: %2"), path_, errno);
  // A temporary file that stays is named, never left behind in silence.
  const auto removeTemp = [&]() -> std::optional<Error> {
    if (::unlinkat(handle_, temp.c_str(), 0) == 0) return std::nullopt;
    return Failed(N_("its temporary file %1 could not be removed: %2"), PathOf(temp), errno);
  };
  // `what` has %1 for this folder, %2 for the system's reason and %3 for `name`.
  const auto failed = [&](const char* what, int error, const std::string& name = {}) {
    std::string words = Worded(what, {path_, Why(error), name});
    if (const std::optional<Error> left = removeTemp()) words += "; " + left->words;
    return Failed(std::move(words));
  };
  int error = 0;
  for (std::size_t done = 0; !error && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      error = errno;
    else if (n == 0)
      error = ENOSPC;
    else
      done += static_cast<std::size_t>(n);
  }
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) return failed(N_("cannot write the backup in %1: %2"), error);
  // A link, not a rename, so that an existing backup of that name is never replaced.
  SavedFile saved;
  for (const std::string& name : names) {
    if (::linkat(handle_, temp.c_str(), handle_, name.c_str(), 0) == 0) {
      saved.name = name;
      break;
    }
    if (errno != EEXIST) return failed(N_("cannot name the backup %3 in %1: %2"), errno, name);
  }
  if (saved.name.empty())
    return failed(N_("cannot name the backup %3 in %1: %2"), EEXIST, names.front());
  saved.leftBehind = removeTemp();
  if (::fsync(handle_) != 0) saved.notDurable = Failed(N_("cannot flush %1: %2"), path_, errno);
  return saved;
}

Result<void> BackupFolder::Remove(const std::string& name) const {
  if (auto refusal = EntryRefusal(handle_, name, S_IFREG, PathOf(name)))
    return *refusal;
  if (::unlinkat(handle_, name.c_str(), 0) != 0)
    return Failed(N_("cannot remove %1: %2"), PathOf(name), errno);
  return {};
}

}  // namespace zal
