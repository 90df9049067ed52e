// zalctl write, set and undo on one port: read, write only what changes (after a backup),
// read back, and tell each parameter's outcome; or with --dry-run, the frames it would send.
// Each command's unit names these, and what it takes from its arguments.
#pragma once

#include <string>

#include "command_table.h"
#include "json_writer.h"
#include "port_report.h"

namespace zalctl {

struct Job;
class PortRun;

void RunWrite(PortRun& run);

/// Refuses a write that would save a backup where none can be saved.
zal::Result<void> CheckBackupFolder(const Job& job);

/// The report of a write, set or undo, for people and as the members of its JSON object.
std::string WriteText(const PortReport& report, bool batch);
void WriteJson(JsonWriter& json, const PortReport& report);

/// The options that every command that writes takes.
inline constexpr unsigned kWriteOptions = kPortOption | kDryRunOption | kNoBackupOption;

/// `row` made the row of a command that writes: it takes the write options besides its
/// own, and on each port reads, writes what changes (after a backup), reads back and
/// reports each value. The backup folder is checked before its own `prepare`.
constexpr CommandInfo WritingCommand(CommandInfo row) {
  row.writes = true;
  row.options |= kWriteOptions;
  row.run = RunWrite;
  row.text = WriteText;
  row.json = WriteJson;
  return row;
}

}  // namespace zalctl
