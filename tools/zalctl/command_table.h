// zalctl's commands and options, one row each: what the parser takes, what the general and
// each command's help say, what "did you mean" offers, and what the bash completion and
// the man page's synopsis are held to.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zalctl {

enum class Command { Read, Write, Set, Verify, Get, Params, Defaults, Probe, Ports, Backups, Undo, Help };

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
  std::string_view synopsis;  ///< its arguments: "FILE|-"; empty for none
  std::string_view summary;   ///< for the list of commands
  std::string_view help;      ///< what `zalctl help NAME` says besides the summary
  std::string_view example;   ///< one command line, after "zalctl "
  bool writes;                ///< sends values to the device
  unsigned options;           ///< the CommandOptions it takes
  /// Why --port does not apply, for one that takes none: "needs no device"
  std::string_view withoutPort;

  bool Takes(unsigned option) const { return (options & option) != 0; }
};

/// Every command, in the order the help lists them.
std::span<const CommandInfo> Commands();
const CommandInfo& InfoOf(Command c);
const CommandInfo* FindCommand(std::string_view name);

/// Every option, in the order the help lists them.
std::span<const OptionInfo> OptionTable();
/// "--dry-run" or "-n"; null when there is no such option.
const OptionInfo* FindOption(std::string_view given);
/// The commands that take `option`, as "write, set and undo".
std::string CommandsTaking(unsigned option);

}  // namespace zalctl
