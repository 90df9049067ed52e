// What a write that did not finish tells: which of the values it was to change the device
// confirmed, which went out unconfirmed, which were never sent, and the command that puts
// back the backup taken before it.
#pragma once

#include <string>
#include <vector>

#include "port_report.h"

namespace zalctl {

/// The command that undoes what a cut-off write did, quoted for a shell: the undo of
/// `backupFile`, or after an undo that was cut off, that undo again, which finishes it.
std::string RestoreCommand(const PortReport& report);

/// The lines for standard error after a failed write (each without "zalctl: " in front):
/// the way back where something was sent (the report on standard output gives the
/// account). None after a write that went well, or that sent nothing.
std::vector<std::string> CutOffLines(const PortReport& report);

/// `word` as one word for a shell, on one line: as it is when it needs no quotes, in $'...'
/// when it has control characters.
std::string ShellWord(const std::string& word);

}  // namespace zalctl
