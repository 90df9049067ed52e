// One device's folder of backups, opened once and used through what was opened, so that
// no name in it is looked up through a symbolic link: a folder or a file that is a link,
// or that belongs to another user, is refused. The system's own calls, one file per
// system (backup_folder_posix.cpp, backup_folder_win32.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace zal {

/// A saved file: its name, and what to tell about it: `notDurable` why it may not survive a
/// crash (the folder could not be flushed), `leftBehind` what could not be tidied away (its
/// temporary file); each none when there is nothing to tell.
struct SavedFile {
  std::string name;
  std::optional<Error> notDurable = std::nullopt;
  std::optional<Error> leftBehind = std::nullopt;
};

class BackupFolder {
 public:
  /// The folder `name` in `directory`, both made when missing and `create` asks for it.
  /// An error when it cannot be opened (NotFound when it or `directory` is not there), or
  /// is a symbolic link or another user's.
  static Result<BackupFolder> Open(const std::string& directory, const std::string& name,
                                   bool create);
  BackupFolder(BackupFolder&& other) noexcept;
  BackupFolder& operator=(BackupFolder&&) = delete;
  BackupFolder(const BackupFolder&) = delete;
  ~BackupFolder();

  const std::string& path() const { return path_; }
  /// The path of the entry `name`.
  std::string PathOf(const std::string& name) const;

  /// The names of the folder's entries, "." and ".." left out; an error when it cannot be
  /// listed.
  Result<std::vector<std::string>> Names() const;
  /// The text of the regular file `name`, at most `maxBytes` + 1 bytes of it (enough to
  /// tell that there is more); an error for a link, anything but a regular file, a file of
  /// another user, or one that cannot be read.
  Result<std::string> Read(const std::string& name, std::size_t maxBytes) const;
  /// Writes `contents` to a new file: a temporary file, written and flushed, then linked to
  /// the first of `names` that is not taken (a taken name is never replaced), the
  /// temporary name removed and the folder flushed, in that order. An error when no file
  /// was saved.
  Result<SavedFile> SaveDurably(const std::vector<std::string>& names,
                                const std::string& contents) const;
  /// Removes the regular file `name` of this user, never through a link.
  Result<void> Remove(const std::string& name) const;

 private:
  BackupFolder(std::string path, int handle) : path_(std::move(path)), handle_(handle) {}

  std::string path_;
  int handle_ = -1;  ///< the folder's descriptor where the system has one
};

}  // namespace zal
