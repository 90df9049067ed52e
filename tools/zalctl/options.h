// The command line of zalctl, parsed as the command table (command_table.h) says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_table.h"
#include "values.h"

namespace zalctl {

struct Options {
  Command command = Command::Read;
  std::vector<std::string> ports;        ///< as given with --port, in order
  std::string file;                      ///< write, verify: a path, or "-" for standard input;
                                         ///< undo: a backup, or empty for the port's newest
  std::vector<std::string> assignments;  ///< set: the NAME=VALUE arguments as given
  std::vector<std::string> undoNames;    ///< undo: values to write although read short
  std::vector<std::string> getNames;     ///< get: the parameters to print, as given
  bool json = false;
  bool quiet = false;
  bool dryRun = false;
  bool trace = false;
  bool noBackup = false;  ///< write, set, undo: write without saving a backup first
  bool force = false;     ///< undo: write a backup of another firmware revision
};

/// --help, help [COMMAND] or --version: print and leave with status 0.
struct InfoRequest {
  bool help = false;                     ///< false: --version
  const CommandInfo* command = nullptr;  ///< the command whose help; null: the general help
};

/// What the command line asks for: a run, or a text to print in its place.
struct ParsedCommandLine {
  Options options;                  ///< the run, when there is no `info`
  std::optional<InfoRequest> info;  ///< --help, help [COMMAND] or --version
};

/// Parses the arguments after the program name. Options may come before or after the
/// command; "--" ends them. Values of NAME=VALUE are checked later, with the file. An
/// error (BadInput) for bad usage.
zal::Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args);

/// The text of --help.
std::string UsageText();
/// The text of `zalctl help COMMAND` and `zalctl COMMAND --help`.
std::string CommandHelpText(const CommandInfo& command);

inline std::string CommandName(Command c) { return std::string(InfoOf(c).name); }

}  // namespace zalctl
