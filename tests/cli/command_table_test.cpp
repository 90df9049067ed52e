// The table of commands against what follows it: each command's help and its example,
// the bash completion's commands and options, and the man page's synopsis.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "command_table.h"
#include "options.h"
#include "support/temp_dir.h"
#include "zalctl_process.h"

namespace zalctl {
namespace {

// Splits on runs of whitespace by stream extraction, so an empty line gives no words and a
// trailing space adds none; quotes are not treated specially, so a quoted argument containing a
// space becomes two words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The options a command takes by the table: the row's own and those every command takes.
std::vector<std::string> TableOptions(const CommandInfo& c) {
  // An option whose only is unset applies to every command and is kept for each row; the list is
  // sorted so it compares directly with the completion output, which the script pipes through
  // sort.
  std::vector<std::string> names;
  for (const OptionInfo& o : OptionTable())
    if (!o.only || c.Takes(o.only)) names.push_back(std::string(o.longName));
  std::sort(names.begin(), names.end());
  return names;
}

// The expected usage line leaves out [OPTIONS] for the help row only: a row named read with an
// empty synopsis must start its help with "Usage: zalctl [OPTIONS] read".
TEST(CommandTable, EachCommandHasItsHelpAndAnExampleThatParses) {
  for (const CommandInfo& c : Commands()) {
    SCOPED_TRACE(std::string(c.name));
    const std::string help = CommandHelpText(c);
    const std::string usage =
        "zalctl " + std::string(c.command == Command::Help ? "" : "[OPTIONS] ") +
        std::string(c.name) + (c.synopsis.empty() ? "" : " " + std::string(c.synopsis));
    EXPECT_EQ(help.substr(0, help.find('\n')), "Usage: " + usage);
    EXPECT_NE(help.find("\nExample:\n  zalctl " + std::string(c.example) + "\n"), std::string::npos)
        << help;
    // The example is a command line that zalctl takes, up to a redirection.
    std::string example(c.example);
    // Everything from the first '>' is dropped, so an example such as "read > backup.ini" is
    // parsed as "read "; Words then ignores the trailing space.
    example = example.substr(0, example.find('>'));
    const auto parsed = ParseCommandLine(Words(example));
    ASSERT_TRUE(parsed.ok()) << example << ": " << parsed.error().words;
    // The help row's example must parse to a help request (info set); every other example must
    // parse to options naming that row's own command.
    if (c.command == Command::Help) {
      ASSERT_TRUE(parsed.value().info);
    } else {
      ASSERT_FALSE(parsed.value().info) << example;
      EXPECT_EQ(parsed.value().options.command, c.command);
    }
    // COMMAND --help and help COMMAND are that help; help and --help alone the general one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{std::string(c.name), "--help"},
          std::vector<std::string>{"help", std::string(c.name)},
          std::vector<std::string>{"-h", std::string(c.name), "-q"}}) {
      // The third form checks that -h before the command name, with another option after it, still
      // asks for help rather than running the command.
      const auto info = ParseCommandLine(args);
      ASSERT_TRUE(info.ok() && info.value().info);
      const CommandInfo* shown = info.value().info->command;
      // Help about the help command itself is the general help, which carries no command pointer.
      EXPECT_EQ(shown, c.command == Command::Help ? nullptr : &c);
    }
  }
}

TEST(CommandTable, OptionsACommandDoesNotTakeAreRefusedNamingThoseThatDo) {
  for (const CommandInfo& c : Commands()) {
    if (c.command == Command::Help) continue;
    for (const OptionInfo& o : OptionTable()) {
      // Only options this command does not take remain past here, and each must make parsing fail.
      if (!o.only || c.Takes(o.only)) continue;
      SCOPED_TRACE(std::string(c.name) + " " + std::string(o.longName));
      std::vector<std::string> args = {std::string(c.name), std::string(o.longName)};
      // An option that needs a value gets one, so the refusal comes from the command not taking
      // the option and not from a missing argument.
      if (!o.argument.empty()) args.push_back("COM1");
      const auto parsed = ParseCommandLine(args);
      ASSERT_FALSE(parsed.ok());
      const std::string& message = parsed.error().words;
      // --port gets its own message built from the row's withoutPort words; every other option
      // names the commands that take it.
      if (o.only == kPortOption)
        EXPECT_NE(message.find(std::string(c.name) + " " + std::string(c.withoutPort) +
                               ": --port does not apply"),
                  std::string::npos)
            << message;
      else
        EXPECT_NE(message.find(std::string(o.longName) + " applies to " + CommandsTaking(o.only) +
                               " only"),
                  std::string::npos)
            << message;
    }
  }
}

// What bash offers after `line` (whose first word is zalctl), sorted.
std::vector<std::string> Completions(const std::string& line) {
  const zal::test::TempDir dir;
  const std::string script = (dir / "complete.sh").string();
  // The script sources the system bash_completion and then the project's completion, stubs compopt
  // as a no-op, and builds COMP_WORDS from the line; a trailing space appends an empty word, so
  // "zalctl " gives two words with COMP_CWORD 1, completing the first argument.
  std::ofstream(script) << "source /usr/share/bash-completion/bash_completion\n"
                           "source '" ZAL_SOURCE_DIR
                           "/tools/zalctl/completion/zalctl'\n"
                           "compopt() { :; }\n"
                           "read -ra COMP_WORDS <<<\"$1\"\n"
                           "[[ $1 == *' ' ]] && COMP_WORDS+=('')\n"
                           "COMP_WORDS[0]=" ZALCTL_PATH
                           "\n"
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                           "COMP_LINE=\"${COMP_WORDS[0]} ${1#zalctl }\"\n"
                           "COMP_POINT=${#COMP_LINE}\n"
                           "COMPREPLY=()\n"
                           "_zalctl\n"
                           "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
  // The line is put between single quotes as it stands, so it must not contain a single quote.
  FILE* pipe = ::popen(("bash '" + script + "' '" + line + "'").c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::vector<std::string> got;
  // A failed popen is already recorded above; returning nothing makes the caller's comparison fail
  // as well.
  if (!pipe) return got;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string w(buffer);
    while (!w.empty() && w.back() == '\n') w.pop_back();
    if (!w.empty()) got.push_back(w);
  }
  // pclose returns the wait status of the shell, which is zero only when bash exited normally with
  // status 0.
  EXPECT_EQ(::pclose(pipe), 0);
  return got;
}

TEST(CommandTable, TheBashCompletionOffersTheTablesCommandsAndEachOnesOptions) {
  std::vector<std::string> names;
  for (const CommandInfo& c : Commands()) names.push_back(std::string(c.name));
  std::sort(names.begin(), names.end());
  // After "zalctl " every row's name is offered, help included, and nothing else.
  EXPECT_EQ(Completions("zalctl "), names);
  for (const CommandInfo& c : Commands()) {
    if (c.command == Command::Help) continue;
    SCOPED_TRACE(std::string(c.name));
    // After "--" exactly the long option names the table gives this command are offered.
    EXPECT_EQ(Completions("zalctl " + std::string(c.name) + " --"), TableOptions(c));
  }
}

// The man page's synopsis: one entry per command of the table, in its order, with the
// table's arguments. troff's words are joined as they render: ".IR FILE | \-" is FILE|-.
TEST(CommandTable, TheManPagesSynopsisIsTheTables) {
  std::ifstream page(ZAL_SOURCE_DIR "/doc/man/zalctl.1");
  ASSERT_TRUE(page);
  std::vector<std::string> entries;
  bool inSynopsis = false;
  std::string entry;
  for (std::string line; std::getline(page, line);) {
    // Any .SH header ends the synopsis once it has started; only a header line exactly ".SH
    // SYNOPSIS" starts it.
    if (line.starts_with(".SH")) {
      if (inSynopsis) break;
      inSynopsis = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inSynopsis) continue;
    // A .br line closes the entry built so far; a last entry with no .br after it is added after
    // the loop.
    if (line == ".br") {
      entries.push_back(entry);
      entry.clear();
      continue;
    }
    const std::vector<std::string> words = Words(line);
    std::string rendered;
    // The first word, the troff macro, is dropped and the rest are joined without spaces: ".IR
    // FILE | \-" gives "FILE|\-", then "FILE|-" below.
    for (std::size_t i = 1; i < words.size(); ++i) rendered += words[i];
    for (std::size_t at; (at = rendered.find("\\-")) != std::string::npos;)
      rendered.replace(at, 2, "-");
    // Words from successive macro lines of one entry are joined by single spaces.
    entry += (entry.empty() ? "" : " ") + rendered;
  }
  if (!entry.empty()) entries.push_back(entry);
  std::vector<std::string> expected;
  for (const CommandInfo& c : Commands())
    expected.push_back("zalctl " + std::string(c.command == Command::Help ? "" : "[options] ") +
                       std::string(c.name) +
                       (c.synopsis.empty() ? "" : " " + std::string(c.synopsis)));
  EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace zalctl
