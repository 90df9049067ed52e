// The backups of every device, one folder per device under the backup directory, named
// after the device's stable identity, one file per backup named after the time it was
// taken. Only files that are named so and whose first line names zalctl or the program
// as their maker count as backups: they alone are ordered (by the sequence number and the
// time they record), kept 50 of, removed and put back by a plain undo.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/backups/backup_file.h"
#include "platform/system/result.h"

namespace zal {

/// How many backups of one device are kept.
inline constexpr std::size_t kBackupsPerDevice = 50;
/// A backup is a few hundred bytes; a file beyond this is something else, and is not read on.
inline constexpr std::size_t kMaxBackupBytes = 1 << 20;

struct StoredBackup {
  std::string path;
  BackupHeader header;  ///< what its comment lines say; empty where it could not be read
  std::string text;     ///< its text, where it could be read
  /// Why undo does not take it as a whole backup of zalctl's or the program's; none when
  /// it does.
  std::optional<Error> problem;
  /// Named as a backup and made by zalctl or the program, whole or not.
  bool ours = false;
};

/// The backups of one device: those made by zalctl or the program newest first, then any
/// other file of the folder by name.
struct DeviceBackups {
  std::string identity;
  std::optional<Error> problem;  ///< why the folder was not read; none when it was
  std::vector<StoredBackup> backups;
};

/// A save: where the backup is (empty when nothing was saved) and why it must not be
/// relied upon (none when it is on disk and reads back as written). `warnings` tell what
/// could not be tidied away.
struct SavedBackup {
  std::string path;
  std::optional<Error> problem;
  std::vector<std::string> warnings;
};

class BackupStore {
 public:
  explicit BackupStore(std::string directory) : directory_(std::move(directory)) {}

  const std::string& directory() const { return directory_; }

  /// Saves the backup of `values` with `header` as the newest of the device
  /// `header.identity`, giving it the next sequence number; on disk and read back before
  /// this returns. Then removes the oldest beyond kBackupsPerDevice, never the new one.
  SavedBackup Save(BackupHeader header, const ParameterValues& values) const;

  /// Every device's backups, devices in the order of their identities.
  std::vector<DeviceBackups> List() const;
  /// The backup that a plain undo of `identity` puts back: the newest of ours, less those
  /// that an undo took of what it overwrote. It may be incomplete: undo then refuses it.
  /// A NotFound error when there is none; another when the folder could not be read.
  Result<StoredBackup> Newest(const std::string& identity) const;

  /// The folder of a device's backups: "port-" and the identity with every character that
  /// is not a letter, a digit, '.' or '-' written as %XX, so that no two devices share one.
  std::string PortFolder(const std::string& identity) const;

 private:
  std::string directory_;
};

/// Whether `name` is a name the store gives a backup: "20261217T145003.123456Z.ini", or
/// with "-2" ... before ".ini" when that time's name was taken.
bool IsBackupName(const std::string& name);

}  // namespace zal
