#include "command_table.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zalctl {
namespace {

#ifdef _WIN32
constexpr std::string_view kPortHelp =
    "COM1, COM2, ... (COM10 and above too); repeat it to configure several devices at "
    "once. Without it, the port chosen in ZalConfig's Communication Setup";
constexpr std::string_view kPortsHelp =
    "list the COM ports that the system knows, and whether you may open each";
constexpr std::string_view kProbeHelp =
    "Without --port it looks at COM1 to COM4 and at every COM port that ports lists.";
#else
constexpr std::string_view kPortHelp =
    "COM1, COM2, ... or a device path such as /dev/ttyUSB0; repeat it to configure several "
    "devices at once. Without it, the port chosen in ZalConfig's Communication Setup";
constexpr std::string_view kPortsHelp =
    "list the serial devices, the COM name each stands for under [Ports] of ZalConfig's "
    "profile, and whether you may open it";
constexpr std::string_view kProbeHelp =
    "Without --port it looks at COM1 to COM4 and at every serial device that ports lists, "
    "and for a device that answers and no COM name stands for, says which line under "
    "[Ports] of ZalConfig's profile makes it one.";
#endif

constexpr unsigned kWriteOptions = kPortOption | kDryRunOption | kNoBackupOption;

constexpr OptionInfo kOptions[] = {
    {"--port", 'p', "PORT", kPortHelp, kPortOption},
    {"--dry-run", 'n', "", "show the changes and the frames, send only reads; no backup is saved",
     kDryRunOption},
    {"--no-backup", 0, "", "write without saving a backup first", kNoBackupOption},
    {"--force", 0, "",
     "write a backup that fails a check (another device or firmware revision, an "
     "unknown revision, one that is not whole or not zalctl's)",
     kForceOption},
    {"--json", 0, "", "one JSON object per port (one per line) on standard output; ports, "
                      "params, backups, defaults: one object for all", 0},
    {"--trace", 0, "", "every frame on the line, in hex with a time stamp, on stderr", 0},
    {"--quiet", 'q', "", "no progress bar", 0},
    {"--help", 'h', "", "show this help", 0},
    {"--version", 0, "", "show the version", 0},
};

constexpr CommandInfo kCommands[] = {
    {Command::Read, "read", "", "read the device and print its configuration file",
     "The file is in device units (milliseconds, tenths of a volt), as write and verify take it.",
     "-p COM1 read > rack3.ini", false, kPortOption, ""},
    {Command::Write, "write", "FILE|-",
     "write the values that FILE (or standard input) names; the others keep the device's. "
     "Reads back and reports each value",
     "Only the values that change are written, after a backup of what the device held; each "
     "is first checked against the range that ZalConfig accepts.",
     "-p COM1 write rack3.ini", true, kWriteOptions, ""},
    {Command::Set, "set", "NAME=VALUE...", "change the named values, write, read back and report",
     "A bare number is in device units; 120s, 4000ms, 15min, 1.5s and 7.2V name their unit. "
     "Each value is checked against the range that ZalConfig accepts.",
     "-p COM1 set ShutdownDelay=120s BeepTime=10s", true, kWriteOptions, ""},
    {Command::Verify, "verify", "FILE|-", "read the device and list where it differs from FILE",
     "Exit status 3 when the device differs.", "-p COM1 verify rack3.ini", false, kPortOption, ""},
    {Command::Get, "get", "NAME...", "read the device and print the named values",
     "One NAME=VALUE line per name, in device units, in the order given.",
     "-p COM1 get ShutdownDelay BootTime", false, kPortOption, ""},
    {Command::Params, "params", "",
     "list the parameters: units, the range ZalConfig accepts, defaults; no device needed",
     "Each parameter's name, its device unit, the unit ZalConfig shows it in, the range it "
     "accepts, its default and what it does.",
     "params --json", false, 0, "needs no device"},
    {Command::Defaults, "defaults", "", "print the device defaults; no device needed", "",
     "defaults > factory.ini", false, 0, "needs no device"},
    {Command::Probe, "probe", "", "look for devices on the ports", kProbeHelp, "probe", false,
     kPortOption, ""},
    {Command::Ports, "ports", "", kPortsHelp, "", "ports --json", false, 0,
     "lists every serial device"},
    {Command::Backups, "backups", "", "list the backups that write, set and undo keep, newest first",
     "", "backups", false, 0, "lists the backups of every port"},
    {Command::Undo, "undo", "[FILE] [NAME...]",
     "write the port's newest backup (or FILE) back, read back and report; a value the backup "
     "read from a short answer only when its NAME is given",
     "The values go back as the device held them, without the range check of write and set.",
     "-p COM1 undo", true, kWriteOptions | kForceOption, ""},
    {Command::Help, "help", "[COMMAND]", "show this help, or a command's", "", "help set", false,
     0, "needs no device"},
};

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo& InfoOf(Command c) {
  return *std::ranges::find(kCommands, c, &CommandInfo::command);
}

const CommandInfo* FindCommand(std::string_view name) {
  const auto* it = std::ranges::find(kCommands, name, &CommandInfo::name);
  return it == std::end(kCommands) ? nullptr : it;
}

std::span<const OptionInfo> OptionTable() { return kOptions; }

const OptionInfo* FindOption(std::string_view given) {
  for (const OptionInfo& o : kOptions)
    if (given == o.longName || (o.shortName && given.size() == 2 && given[0] == '-' && given[1] == o.shortName))
      return &o;
  return nullptr;
}

std::string CommandsTaking(unsigned option) {
  std::vector<std::string_view> names;
  for (const CommandInfo& c : kCommands)
    if (c.Takes(option)) names.push_back(c.name);
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i)
    s += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  return s;
}

}  // namespace zalctl
