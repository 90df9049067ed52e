// zalctl's commands and options, one row each: what the parser takes, what the general and
// each command's help say, what "did you mean" offers, and what the bash completion and
// the man page's synopsis are held to. Each command's row lives in its own unit
// (command_read.cpp, command_write.cpp, ...) beside the functions it names: its
// arguments, its checks, its run on each port and its report.
#pragma once

#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "values.h"

namespace zalctl {

struct Options;
struct Job;
struct PortTarget;
struct PortReport;
class PortRun;
class JsonWriter;

enum class Command {
  Read,
  Write,
  Set,
  Verify,
  Get,
  Params,
  Defaults,
  Probe,
  Ports,
  Backups,
  Undo,
  Help
};

/// The options that only some commands take; every command takes the others (--json,
/// --quiet, --trace, --help, --version), which are harmless where they say nothing.
enum CommandOption : unsigned {
  kPortOption = 1u << 0,
  kDryRunOption = 1u << 1,
  kNoBackupOption = 1u << 2,
  kForceOption = 1u << 3,
};

struct OptionInfo {
  std::string_view longName;  ///< "--dry-run"
  char shortName;             ///< 'n', or 0 for none
  std::string_view argument;  ///< "PORT", or empty
  std::string_view help;      ///< what it does, one sentence
  unsigned only;              ///< the CommandOption it is; 0 for one every command takes
};

struct CommandInfo {
  Command command;
  std::string_view name;
  std::string_view synopsis = {};  ///< its arguments: "FILE|-"; empty for none
  std::string_view summary;        ///< for the list of commands
  std::string_view help = {};      ///< what `zalctl help NAME` says besides the summary
  std::string_view example;        ///< one command line, after "zalctl "
  bool writes = false;             ///< sends values to the device
  unsigned options = 0;            ///< the CommandOptions it takes
  /// Why --port does not apply, for one that takes none: "needs no device"
  std::string_view withoutPort = {};
  bool namesParameters = false;  ///< its help lists the parameters' names

  // What the command does, each step null where it has none; a row names only those that
  // it has.
  /// Takes the words after the command's name into `options`; an error when they do not
  /// fit. Null: it takes none.
  zal::Result<void> (*arguments)(const std::vector<std::string>& words, Options& options) = nullptr;
  /// A command that needs no device: prints what it prints and gives the exit status.
  int (*alone)(const Options& options) = nullptr;
  /// Checks what the user gave and fills the job, before any port is opened; an exit
  /// status to end with (after saying why) when the run is not to begin.
  std::optional<int> (*prepare)(Job& job, std::vector<PortTarget>& targets) = nullptr;
  /// The command on one port.
  void (*run)(PortRun& run) = nullptr;
  /// The port's exit status; null: 0, or 1 when something failed.
  int (*status)(const PortReport& report) = nullptr;
  /// After every port has run, before the reports are printed.
  void (*finish)(std::vector<PortReport>& reports, const Job& job) = nullptr;
  /// The port's report for people (`batch`: there are other ports, so it names its port)
  /// and its own members of the JSON object.
  std::string (*text)(const PortReport& report, bool batch) = nullptr;
  void (*json)(JsonWriter& json, const PortReport& report) = nullptr;

  bool Takes(unsigned option) const { return (options & option) != 0; }
};

/// The rows, in the order the help lists them.
std::span<const CommandInfo* const> CommandRows();
/// Every command, in the order the help lists them.
inline auto Commands() {
  return CommandRows() |
         std::views::transform([](const CommandInfo* c) -> const CommandInfo& { return *c; });
}
const CommandInfo& InfoOf(Command c);
const CommandInfo* FindCommand(std::string_view name);

/// Every option, in the order the help lists them.
std::span<const OptionInfo> OptionTable();
/// "--dry-run" or "-n"; null when there is no such option.
const OptionInfo* FindOption(std::string_view given);
/// The commands that take `option`, as "write, set and undo".
std::string CommandsTaking(unsigned option);

}  // namespace zalctl
