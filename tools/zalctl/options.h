// The command line of zalctl.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "values.h"

namespace zalctl {

enum class Command { Read, Write, Set, Verify, Defaults, Probe, Ports, Backups, Undo };

struct Options {
  Command command = Command::Read;
  std::vector<std::string> ports;        ///< as given with --port, in order
  std::string file;                      ///< write, verify: a path, or "-" for standard input;
                                         ///< undo: a backup, or empty for the port's newest
  std::vector<std::string> assignments;  ///< set: the NAME=VALUE arguments as given
  std::vector<std::string> undoNames;    ///< undo: values to write although read short
  bool json = false;
  bool quiet = false;
  bool dryRun = false;
  bool trace = false;
  bool noBackup = false;  ///< write, set, undo: write without saving a backup first
  bool force = false;     ///< undo: write a backup of another firmware revision
};

/// --help or --version: print and leave with status 0.
struct InfoRequest {
  bool help = false;  ///< false: --version
};

/// Parses the arguments after the program name. Options may come before or after the
/// command; "--" ends them. Values of NAME=VALUE are checked later, with the file.
std::variant<Options, InfoRequest, InputError> ParseCommandLine(const std::vector<std::string>& args);

/// The text of --help.
std::string UsageText();

const char* CommandName(Command c);

}  // namespace zalctl
