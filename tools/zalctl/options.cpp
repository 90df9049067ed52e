#include "options.h"

#include <optional>

#include "config/command_table.h"
#include "platform/serial/port_names.h"

namespace zalctl {
namespace {

constexpr const char* kTryHelp = " (zalctl --help lists the commands and options)";

InputError Usage(const std::string& message) { return {message + kTryHelp}; }

std::optional<Command> CommandFromName(const std::string& name) {
  static const std::pair<const char*, Command> kNames[] = {
      {"read", Command::Read},         {"write", Command::Write},
      {"set", Command::Set},           {"verify", Command::Verify},
      {"defaults", Command::Defaults}, {"probe", Command::Probe},
      {"ports", Command::Ports},       {"backups", Command::Backups},
      {"undo", Command::Undo},
  };
  for (const auto& [n, c] : kNames)
    if (name == n) return c;
  return std::nullopt;
}

}  // namespace

const char* CommandName(Command c) {
  switch (c) {
    case Command::Read: return "read";
    case Command::Write: return "write";
    case Command::Set: return "set";
    case Command::Verify: return "verify";
    case Command::Defaults: return "defaults";
    case Command::Probe: return "probe";
    case Command::Ports: return "ports";
    case Command::Backups: return "backups";
    case Command::Undo: return "undo";
  }
  return "";
}

std::variant<Options, InfoRequest, InputError> ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> words;  // the command and its arguments
  bool optionsEnded = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      words.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // The value of --port: "--port X", "--port=X", "-p X" or "-pX".
    std::optional<std::string> port;
    if (a == "-p" || a == "--port") {
      if (i + 1 >= args.size()) return Usage(a + " needs a port, such as COM1 or " + zal::kDevicePathExample);
      port = args[++i];
    } else if (a.starts_with("--port=")) {
      port = a.substr(7);
    } else if (a.starts_with("-p") && a.size() > 2 && a[1] != '-') {
      port = a.substr(2);
    }
    if (port) {
      if (port->empty()) return Usage(a + " needs a port, such as COM1 or " + zal::kDevicePathExample);
      o.ports.push_back(*port);
      continue;
    }
    if (a == "-h" || a == "--help") return InfoRequest{true};
    if (a == "--version") return InfoRequest{false};
    if (a == "--json") o.json = true;
    else if (a == "-q" || a == "--quiet") o.quiet = true;
    else if (a == "--dry-run" || a == "-n") o.dryRun = true;
    else if (a == "--trace") o.trace = true;
    else if (a == "--no-backup") o.noBackup = true;
    else if (a == "--force") o.force = true;
    else return Usage("unknown option '" + Shown(a) + "'");
  }

  if (words.empty()) return Usage("no command given");
  const std::optional<Command> command = CommandFromName(words[0]);
  if (!command) return Usage("unknown command '" + Shown(words[0]) + "'");
  o.command = *command;
  const std::string name = words[0];
  const std::size_t extra = words.size() - 1;

  switch (o.command) {
    case Command::Read:
    case Command::Defaults:
    case Command::Probe:
    case Command::Ports:
    case Command::Backups:
      if (extra) return Usage(name + " takes no arguments, got '" + Shown(words[1]) + "'");
      break;
    case Command::Write:
    case Command::Verify:
      if (extra != 1)
        return Usage(name + (extra ? " takes one file, got " + std::to_string(extra)
                                   : " needs a configuration file, or - for standard input"));
      o.file = words[1];
      break;
    case Command::Set:
      if (!extra) return Usage("set needs at least one NAME=VALUE, such as ShutdownDelay=120s");
      o.assignments.assign(words.begin() + 1, words.end());
      break;
    case Command::Undo:
      // A parameter's name is a value to write although it was read short; anything else
      // is the backup.
      for (std::size_t w = 1; w < words.size(); ++w) {
        if (zal::FindParameter(words[w])) {
          o.undoNames.push_back(words[w]);
        } else if (o.file.empty()) {
          o.file = words[w];
        } else {
          return Usage("undo takes one backup, got '" + Shown(o.file) + "' and '" +
                       Shown(words[w]) + "'");
        }
      }
      break;
  }
  const bool writes = o.command == Command::Write || o.command == Command::Set ||
                      o.command == Command::Undo;
  if (o.dryRun && !writes) return Usage("--dry-run applies to write, set and undo only");
  if (o.noBackup && !writes) return Usage("--no-backup applies to write, set and undo only");
  if (o.force && o.command != Command::Undo) return Usage("--force applies to undo only");
  if (o.command == Command::Undo && o.ports.size() > 1)
    return Usage("undo puts back one port's backup: give one --port");
  if (o.command == Command::Backups && !o.ports.empty())
    return Usage("backups lists the backups of every port: --port does not apply");
  if (o.command == Command::Defaults && !o.ports.empty())
    return Usage("defaults needs no device: --port does not apply");
  if (o.command == Command::Ports && !o.ports.empty())
    return Usage("ports lists every serial device: --port does not apply");
  return o;
}

namespace {

// What names a port, and what the ports command lists, in the terms of the system.
#ifdef _WIN32
constexpr const char* kPortsHelp =
    "  ports              list the COM ports that the system knows, and whether you may\n"
    "                     open each\n";
constexpr const char* kPortHelp = "  -p, --port PORT    COM1, COM2, ... (COM10 and above too);\n";
#else
constexpr const char* kPortsHelp =
    "  ports              list the serial devices, the COM name each stands for under\n"
    "                     [Ports] of ZalConfig's profile, and whether you may open it\n";
constexpr const char* kPortHelp =
    "  -p, --port PORT    COM1, COM2, ... or a device path such as /dev/ttyUSB0;\n";
#endif

#ifdef _WIN32
constexpr const char* kBackupFolderHelp = "%LOCALAPPDATA%\\ZalConfig\\backups";
#else
constexpr const char* kBackupFolderHelp = "$XDG_STATE_HOME/zalconfig/backups (~/.local/state/...)";
#endif

}  // namespace

std::string UsageText() {
  std::string names;
  for (const auto& p : zal::Parameters()) names += " " + std::string(p.key);
  return
      "Usage: zalctl [OPTIONS] COMMAND [ARGUMENTS]\n"
      "Reads, writes and checks the configuration of a ZAL power-supply controller.\n"
      "\n"
      "Commands:\n"
      "  read               read the device and print its configuration file\n"
      "  write FILE|-       write the values that FILE (or standard input) names; the\n"
      "                     others keep the device's. Reads back and reports each value\n"
      "  set NAME=VALUE...  change the named values, write, read back and report\n"
      "  verify FILE|-      read the device and list where it differs from FILE\n"
      "  defaults           print the device defaults; no device needed\n"
      "  probe              look for devices on the ports (COM1 to COM4 by default)\n" +
      std::string(kPortsHelp) +
      "  backups            list the backups that write, set and undo keep, newest first\n"
      "  undo [FILE] [NAME...]\n"
      "                     write the port's newest backup (or FILE) back, read back and\n"
      "                     report; a value the backup read from a short answer only when\n"
      "                     its NAME is given\n"
      "\n"
      "Before write, set and undo send a value, they save what they read from the device\n"
      "in " + std::string(kBackupFolderHelp) + ",\n"
      "the newest 50 per port. A write whose backup cannot be saved sends nothing.\n" +
      "\n"
      // An option for some commands only begins its text with them ("write, set: "):
      // the bash completion offers it for those commands alone.
      "Options:\n" +
      kPortHelp +
      "                     repeat it to configure several devices at once. Without it,\n"
      "                     the port chosen in ZalConfig's Communication Setup\n"
      "  -n, --dry-run      write, set, undo: show the changes and the frames, send only\n"
      "                     reads; no backup is saved\n"
      "      --no-backup    write, set, undo: write without saving a backup first\n"
      "      --force        undo: write a backup that fails a check (another device or\n"
      "                     firmware revision, an unknown revision, incomplete, not zalctl's)\n"
      "      --json         one JSON object per port (one per line) on standard output;\n"
      "                     ports: one object for all\n"
      "      --trace        every frame on the line, in hex with a time stamp, on stderr\n"
      "  -q, --quiet        no progress bar\n"
      "  -h, --help         show this help\n"
      "      --version      show the version\n"
      "\n"
      "Values are in device units (milliseconds, tenths of a volt), or with a unit:\n"
      "120s, 4000ms, 15min, 1.5s for times, 7.2V for LowBattLevel.\n"
      "Names:" + names + "\n"
      "\n"
      "Exit status: 0 success; 1 a port did not open, a device did not answer, an exchange\n"
      "failed or a value did not take; 2 bad usage or bad input (nothing was sent); 3 verify\n"
      "found differences. With several ports, the worst counts: 2, then 1, then 3, then 0.\n"
      "SIGINT, SIGTERM, SIGHUP: the exchange on the line finishes, the session is ended,\n"
      "the report says what was written; exit status 128 + the signal's number.\n";
}

}  // namespace zalctl
