// zalctl undo: which backup goes back to the port, whether it may, and which of its values.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/backups/backup_file.h"
#include "config/config_text.h"
#include "values.h"

namespace zalctl {

struct UndoPlan {
  std::string file;
  zal::Backup backup;
  /// What is written: the backup's values, less those it read from a short answer and
  /// that were not named.
  zal::ConfigText values;
  std::vector<std::string> notes;
};

/// The backup to put back: `file` when given (its text then read by the caller), otherwise
/// the newest in `backupDirectory` of the device `identity`, as the store read it.
struct UndoSource {
  std::string file;
  std::optional<std::string> text;
};
zal::Result<UndoSource> UndoFile(const std::string& file, const std::string& port,
                                 const std::string& identity, const std::string& backupDirectory);

/// What a backup is held to before anything is sent: the identity of the device it is to
/// go to, and whether --force lets an incomplete one, a file zalctl did not make, one of
/// another device or of an unknown firmware revision through.
struct UndoChecks {
  std::string port;
  std::string identity;
  bool force = false;
};

/// The plan for the backup `text` read from `file`; `named` are the values to write
/// although the backup read them from a short answer.
zal::Result<UndoPlan> PlanUndo(const std::string& file, const std::string& text,
                               const std::vector<std::string>& named, const UndoChecks& checks);

/// The line that undo shows before anything is sent: which backup, of which port, when,
/// with which firmware.
std::string UndoHeadline(const UndoPlan& plan);

}  // namespace zalctl
