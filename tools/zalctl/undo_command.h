// zalctl undo: which backup goes back to the port, and which of its values.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "backup_file.h"
#include "config_file.h"
#include "values.h"

namespace zalctl {

struct UndoPlan {
  std::string file;
  Backup backup;
  /// What is written: the backup's values, less those it read from a short answer and
  /// that were not named.
  ConfigFile values;
  std::vector<std::string> notes;
};

/// The backup to put back on `port`: `file` when given, otherwise the port's newest in
/// `backupDirectory`. Empty `text` means: read it here.
std::variant<std::string, InputError> UndoFile(const std::string& file, const std::string& port,
                                               const std::string& backupDirectory);

/// The plan for the backup `text` read from `file`; `named` are the values to write
/// although the backup read them from a short answer.
std::variant<UndoPlan, InputError> PlanUndo(const std::string& file, const std::string& text,
                                            const std::vector<std::string>& named);

/// The line that undo shows before anything is sent: which backup, of which port, when,
/// with which firmware.
std::string UndoHeadline(const UndoPlan& plan);

}  // namespace zalctl
