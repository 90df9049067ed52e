// What a run does to each device: the command, the values it names and how it is to go.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backup_file.h"
#include "config/config_text.h"
#include "link/cancellation.h"
#include "link/transact.h"
#include "options.h"

namespace zalctl {

struct Job {
  Command command = Command::Read;
  zal::ConfigText file;  ///< write, set: the values to change; verify: the values to compare
  /// write, set: each value as it was written, and the file it came from (empty for set),
  /// for the message that refuses one out of range
  std::array<std::string, zal::kParameterCount> givenAs;
  std::string valuesFrom;
  bool dryRun = false;
  bool trace = false;
  bool quiet = false;
  std::string profilePath;  ///< for messages about [Ports]
  bool noBackup = false;     ///< write without saving a backup first
  std::string backupDirectory;
  /// undo: the backup being put back; its firmware revision must be the device's
  std::optional<BackupHeader> undoing;
  std::string undoFile;
  /// undo: the words after its FILE (the values named, --force), which the command that
  /// finishes a cut-off undo repeats
  std::vector<std::string> undoArguments;
  std::vector<std::string> undoNotes;  ///< undo: the values of the backup left alone, and why
  std::vector<std::size_t> chosen;  ///< get: the parameters to print, in the order given
  bool force = false;  ///< undo: another firmware revision is written too
  /// A stop asked for (a signal): each run ends its session at the next gap between two
  /// exchanges and sends nothing more. Null: runs go to their end.
  const zal::Cancellation* cancel = nullptr;
};

}  // namespace zalctl
