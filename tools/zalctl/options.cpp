/*
 * Parses zalctl's command line in two passes. The first pass sorts each argument into an option or
 * a word; options set flags in Options, and command options are noted with the spelling given. The
 * second pass takes the first word as the command from the table, checks the noted options against
 * it, and hands the remaining words to the command's own argument parser. --version returns at
 * once, while --help waits until the scan ends so that it can name a command. Every error is
 * BadInput, with a pointer to --help.
 */
#include "options.h"

#include <optional>

#include "platform/serial/port_names.h"
#include "suggestion.h"

namespace zalctl {
namespace {

constexpr const char* kTryHelp = " (zalctl --help lists the commands and options)";

zal::Error Usage(const std::string& message) { return zal::BadInput(message + kTryHelp); }

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const CommandInfo& c : Commands()) names.push_back(c.name);
  return names;
}

std::string UnknownCommand(const std::string& given) {
  return "unknown command '" + Shown(given) + "'" + DidYouMean(given, CommandNames());
}

std::string UnknownOption(const std::string& given) {
  std::vector<std::string_view> names;
  for (const OptionInfo& o : OptionTable()) names.push_back(o.longName);
  // "--dryrun" and "-dry-run" are both slips for --dry-run.
  const std::string bare = given.substr(given.find_first_not_of('-'));
  std::vector<std::string_view> bareNames;
  for (std::string_view n : names) bareNames.push_back(n.substr(2));
  const auto nearest = Nearest(bare, bareNames);
  return "unknown option '" + Shown(given) + "'" +
         (nearest ? "; did you mean --" + *nearest + "?" : "");
}

ParsedCommandLine Info(bool help, const CommandInfo* command = nullptr) {
  return {{}, InfoRequest{help, command}};
}

}  // namespace

zal::Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> words;  // the command and its arguments
  std::vector<unsigned> given;     // the command options given, to check against the command
  std::vector<std::string> givenAs;
  bool optionsEnded = false;
  bool help = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" (standard input), an empty argument and anything not starting with '-' are words;
    // after "--", every argument is a word.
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
      if (i + 1 >= args.size())
        return Usage(a + " needs a port, such as COM1 or " + zal::kDevicePathExample);
      port = args[++i];
    } else if (a.starts_with("--port=")) {
      port = a.substr(7);
    } else if (a.starts_with("-p") && a.size() > 2 && a[1] != '-') {
      port = a.substr(2);
    }
    if (port) {
      // An empty value, from "--port=" or "-p" followed by an empty argument, is refused like a
      // missing one.
      if (port->empty())
        return Usage(a + " needs a port, such as COM1 or " + zal::kDevicePathExample);
      o.ports.push_back(*port);
      // Noted as kPortOption so that the check after the scan can say --port does not apply to the
      // command.
      given.push_back(kPortOption);
      givenAs.push_back("--port");
      continue;
    }
    const OptionInfo* option = FindOption(a);
    if (!option) return Usage(UnknownOption(a));
    const std::string_view name = option->longName;
    if (name == "--help")
      help = true;
    else if (name == "--version")
      return Info(false);
    else if (name == "--json")
      o.json = true;
    else if (name == "--quiet")
      o.quiet = true;
    else if (name == "--dry-run")
      o.dryRun = true;
    else if (name == "--trace")
      o.trace = true;
    else if (name == "--no-backup")
      o.noBackup = true;
    else if (name == "--force")
      o.force = true;
    // An option with a nonzero `only` is noted with its long name and checked against the command
    // once the command is known.
    if (option->only) {
      given.push_back(option->only);
      givenAs.push_back(std::string(name));
    }
  }

  // --help wins over everything else; after a command, it is that command's help.
  if (help) {
    // "zalctl help write --help" gives write's help, while "zalctl --help help" and an unknown
    // command give the general help.
    const CommandInfo* c = words.empty() ? nullptr : FindCommand(words[0]);
    if (c && c->command == Command::Help && words.size() > 1) c = FindCommand(words[1]);
    return Info(true, c && c->command != Command::Help ? c : nullptr);
  }
  if (words.empty()) return Usage("no command given");
  const CommandInfo* info = FindCommand(words[0]);
  if (!info) return Usage(UnknownCommand(words[0]));
  o.command = info->command;
  const std::string name = words[0];
  const std::size_t extra = words.size() - 1;

  // The options are checked in the order given; the first one the command does not take is the
  // error reported.
  for (std::size_t g = 0; g < given.size(); ++g) {
    if (info->Takes(given[g])) continue;
    if (given[g] == kPortOption)
      return Usage(name + " " + std::string(info->withoutPort) + ": --port does not apply");
    return Usage(givenAs[g] + " applies to " + CommandsTaking(given[g]) + " only");
  }

  if (info->command == Command::Help) {
    if (extra > 1) return Usage("help takes one command, got " + std::to_string(extra));
    // "help" alone gives the general help, and so does "help help".
    if (!extra) return Info(true);
    if (const CommandInfo* c = FindCommand(words[1]))
      return Info(true, c->command == Command::Help ? nullptr : c);
    return Usage(UnknownCommand(words[1]));
  }
  // A command without an argument parser refuses any word; otherwise its parser fills Options from
  // the words, and its error words get the --help hint.
  if (!info->arguments) {
    if (extra) return Usage(name + " takes no arguments, got '" + Shown(words[1]) + "'");
  } else if (const zal::Result<void> taken = info->arguments({words.begin() + 1, words.end()}, o);
             !taken.ok()) {
    return Usage(taken.error().words);
  }
  return ParsedCommandLine{o, std::nullopt};
}

}  // namespace zalctl
