/*
 * Holds zalctl's table of options and its list of command rows, with lookups over them by Command,
 * by name, by spelling and by option bit. Each command's row is defined in its own unit and is
 * reached here only through a pointer. The order of both tables is the order in which the help
 * lists them. CommandsTaking builds the "write, set and undo" phrases the help uses from each
 * row's option bits.
 */
#include "command_table.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zalctl {
namespace {

#ifdef _WIN32
// The --port help differs by platform: Windows names only COM ports, while elsewhere a device path
// is accepted too.
constexpr std::string_view kPortHelp =
    "COM1, COM2, ... (COM10 and above too); repeat it to configure several devices at "
    "once. Without it, the port chosen in ZalConfig's Communication Setup";
#else
constexpr std::string_view kPortHelp =
    "COM1, COM2, ... or a device path such as /dev/ttyUSB0; repeat it to configure several "
    "devices at once. Without it, the port chosen in ZalConfig's Communication Setup";
#endif

// The last column is the option's CommandOption bit, or 0 for an option every command takes. For
// example, --dry-run carries kDryRunOption, and only rows whose options include that bit take it.
constexpr OptionInfo kOptions[] = {
    {"--port", 'p', "PORT", kPortHelp, kPortOption},
    {"--dry-run", 'n', "", "show the changes and the frames, send only reads; no backup is saved",
     kDryRunOption},
    {"--no-backup", 0, "", "write without saving a backup first", kNoBackupOption},
    {"--force", 0, "",
     "write a backup that fails a check (another device or firmware revision, an "
     "unknown revision, one that is not whole or not zalctl's)",
     kForceOption},
    {"--json", 0, "",
     "one JSON object per port (one per line) on standard output; ports, "
     "params, backups, defaults: one object for all",
     0},
    {"--trace", 0, "", "every frame on the line, in hex with a time stamp, on stderr", 0},
    {"--quiet", 'q', "", "no progress bar", 0},
    {"--help", 'h', "", "show this help", 0},
    {"--version", 0, "", "show the version", 0},
};

}  // namespace

// Each in the unit of its command.
extern const CommandInfo kReadCommand, kWriteCommand, kSetCommand, kVerifyCommand, kGetCommand,
    kParamsCommand, kDefaultsCommand, kProbeCommand, kPortsCommand, kBackupsCommand, kUndoCommand,
    kHelpCommand;

namespace {

// The rows are constants defined in other units, so the table holds pointers to them; their order
// here is the order of the help.
constexpr const CommandInfo* kCommands[] = {
    &kReadCommand,  &kWriteCommand,   &kSetCommand,      &kVerifyCommand,
    &kGetCommand,   &kParamsCommand,  &kDefaultsCommand, &kProbeCommand,
    &kPortsCommand, &kBackupsCommand, &kUndoCommand,     &kHelpCommand,
};

}  // namespace

std::span<const CommandInfo* const> CommandRows() { return kCommands; }

const CommandInfo& InfoOf(Command c) {
  // The found iterator is dereferenced without a check, so every Command value must have a row in
  // kCommands.
  return **std::ranges::find(kCommands, c, [](const CommandInfo* row) { return row->command; });
}

// Names match exactly; null when no row has the name.
const CommandInfo* FindCommand(std::string_view name) {
  const auto* it =
      std::ranges::find(kCommands, name, [](const CommandInfo* row) { return row->name; });
  return it == std::end(kCommands) ? nullptr : *it;
}

std::span<const OptionInfo> OptionTable() { return kOptions; }

// A given word matches an option's long name exactly, or "-" followed by its short letter. "-n"
// finds --dry-run, while "-nq" matches nothing, and options whose short name is 0 match only by
// their long name.
const OptionInfo* FindOption(std::string_view given) {
  for (const OptionInfo& o : kOptions)
    if (given == o.longName ||
        (o.shortName && given.size() == 2 && given[0] == '-' && given[1] == o.shortName))
      return &o;
  return nullptr;
}

std::string CommandsTaking(unsigned option) {
  std::vector<std::string_view> names;
  for (const CommandInfo& c : Commands())
    if (c.Takes(option)) names.push_back(c.name);
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i)
    s += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  return s;
}

}  // namespace zalctl
