// The backups of every port, one folder per port under the backup directory, one file per
// backup named after the time it was taken, so that names sort as the times do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "backup_file.h"

namespace zalctl {

/// How many backups of one port are kept.
inline constexpr std::size_t kBackupsPerPort = 50;

struct StoredBackup {
  std::string path;
  BackupHeader header;  ///< what the file says of itself; empty where it cannot be read
  std::string problem;  ///< why it cannot be read; empty when it can
};

/// The backups of one port, newest first.
struct PortBackups {
  std::string port;
  std::vector<StoredBackup> backups;
};

class BackupStore {
 public:
  explicit BackupStore(std::string directory) : directory_(std::move(directory)) {}

  const std::string& directory() const { return directory_; }

  /// Saves `text` as the newest backup of `port`, on disk before this returns, then
  /// removes the oldest beyond kBackupsPerPort. The path of the new file, or why it could
  /// not be saved (nothing is removed then).
  std::variant<std::string, std::string> Save(const std::string& port, const std::string& taken,
                                              const std::string& text) const;

  /// Every port's backups, ports in the order of their names.
  std::vector<PortBackups> List() const;
  /// The newest backup of `port`, if it has one.
  std::optional<std::string> Newest(const std::string& port) const;

  /// The folder of a port's backups: "port-" and the port's name with every character
  /// that is not a letter, a digit, '.' or '-' written as %XX, so that no two ports share
  /// one.
  std::string PortFolder(const std::string& port) const;

 private:
  std::vector<std::string> Files(const std::string& folder) const;

  std::string directory_;
};

/// Writes `contents` to a new file `name` in `folder` so that it is whole on disk when
/// this returns: a temporary file, written and flushed, then renamed, the folder flushed.
/// The folder must exist. Empty on success, otherwise why not.
std::string SaveFileDurably(const std::string& folder, const std::string& name,
                            const std::string& contents);

}  // namespace zalctl
