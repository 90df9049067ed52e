// zalctl write, set and undo on one port: read, write only what changes (after a backup),
// read back, and tell each parameter's outcome; or with --dry-run, the frames it would send.
// Each command's unit names these, and what it takes from its arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json_writer.h"
#include "port_report.h"

namespace zalctl {

struct Job;
struct PortTarget;
class PortRun;

void RunWrite(PortRun& run);

/// Refuses (status 2) a write that would save a backup where none can be saved.
std::optional<int> CheckBackupFolder(Job& job, std::vector<PortTarget>& targets);

/// The report of a write, set or undo, for people and as the members of its JSON object.
std::string WriteText(const PortReport& report, bool batch);
void WriteJson(JsonWriter& json, const PortReport& report);

}  // namespace zalctl
