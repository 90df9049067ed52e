// What a run does to each device: the command line as given, and what was made of it
// before any port was opened.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "config/backups/backup_file.h"
#include "platform/files/backup_location.h"
#include "config/config_text.h"
#include "link/cancellation.h"
#include "link/transact.h"
#include "options.h"

namespace zalctl {

struct Job {
  Options options;
  zal::ConfigText file;  ///< write, set: the values to change; verify: the values to compare
  /// write, set: each value as it was written, and the file it came from (empty for set),
  /// for the message that refuses one out of range
  std::array<std::string, zal::kParameterCount> givenAs;
  std::string valuesFrom;
  std::string profilePath;  ///< for messages about [Ports]
  /// Where write, set and undo keep their backups, or why there is no such place.
  zal::Result<std::string> backups = std::string();
  /// undo: the backup being put back; its firmware revision must be the device's
  std::optional<zal::BackupHeader> undoing;
  std::string undoFile;
  /// undo: the words after its FILE (the values named, --force), which the command that
  /// finishes a cut-off undo repeats
  std::vector<std::string> undoArguments;
  std::vector<std::string> undoNotes;  ///< undo: the values of the backup left alone, and why
  std::vector<std::size_t> chosen;     ///< get: the parameters to print, in the order given
  /// A stop asked for (a signal): each run ends its session at the next gap between two
  /// exchanges and sends nothing more. Null: runs go to their end.
  const zal::Cancellation* cancel = nullptr;
};

}  // namespace zalctl
