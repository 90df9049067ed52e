// The general help and each command's, from the command table.
#include <string>

#include "config/command_table.h"
#include "options.h"

namespace zalctl {
namespace {

// The width of all help text. Wrapping counts characters as bytes.
constexpr std::size_t kWidth = 86;
constexpr std::size_t kColumn = 21;  // where the texts of the command and option lists begin

// `text` in lines of at most kWidth characters, the first after `head` (padded to
// kColumn, or on a line of its own when longer), the others indented to kColumn.
std::string Entry(const std::string& head, std::string_view text) {
  std::string out = head;
  // A head with no room for a space before the column (21 characters or more) gets a line of its
  // own. A shorter head is padded to column 21.
  if (out.size() + 1 > kColumn)
    out += "\n" + std::string(kColumn, ' ');
  else
    out.append(kColumn - out.size(), ' ');
  std::size_t column = kColumn;
  bool first = true;
  while (!text.empty()) {
    // Words are split on single spaces, so consecutive spaces give empty words, and each empty
    // word keeps one extra space.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    // The break comes before a word that would pass kWidth, never before the first word on a line,
    // so an overlong word stays whole and overflows. For example, at column 80 a 6-letter word
    // would need 87, which is more than 86, so it starts the next line at column 21.
    if (!first && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(kColumn, ' ');
      column = kColumn;
      // Reset so that the word after the indent gets no leading space.
      first = true;
    }
    if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  return out + "\n";
}

// Plain text in lines of at most kWidth characters.
std::string Paragraph(std::string_view text) {
  std::string out, line;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    // The same rule as Entry without an indent: a word that would push the line past kWidth starts
    // a new line, and a line's first word is never moved.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
  }
  // Empty text gives an empty string. Otherwise the last line also gets its line ending.
  return line.empty() ? out : out + line + "\n";
}

std::string OptionHead(const OptionInfo& o) {
  // A short option shows as "  -p, ", which is six characters. Without one the head is six spaces,
  // so the long names line up.
  std::string head = o.shortName ? std::string("  -") + o.shortName + ", " : std::string(6, ' ');
  head += std::string(o.longName);
  if (!o.argument.empty()) head += " " + std::string(o.argument);
  return head;
}

std::string CommandHead(const CommandInfo& c) {
  return "  " + std::string(c.name) + (c.synopsis.empty() ? "" : " " + std::string(c.synopsis));
}

#ifdef _WIN32
// Printed as written in the help; the variable is not expanded.
constexpr const char* kBackupFolder = "%LOCALAPPDATA%\\ZalConfig\\backups";
#else
constexpr const char* kBackupFolder = "$XDG_STATE_HOME/zalconfig/backups (~/.local/state/...)";
#endif

std::string Names() {
  std::string names;
  // Each key is preceded by a space, giving "Names: A B C".
  for (const auto& p : zal::Parameters()) names += " " + std::string(p.key);
  return "Names:" + names + "\n";
}

}  // namespace

std::string UsageText() {
  std::string commands;
  for (const CommandInfo& c : Commands()) commands += Entry(CommandHead(c), c.summary);
  std::string options;
  // An option for some commands only begins its text with them ("write, set: "): the
  // bash completion offers it for those commands alone.
  for (const OptionInfo& o : OptionTable()) {
    std::string text(o.help);
    // An option limited to the port-taking commands gets no prefix. Any other restricted option
    // names each command whose Takes accepts it, joined by ", ".
    if (o.only && o.only != kPortOption) {
      std::string names;
      for (const CommandInfo& c : Commands())
        if (c.Takes(o.only)) names += (names.empty() ? "" : ", ") + std::string(c.name);
      text = names + ": " + text;
    }
    options += Entry(OptionHead(o), text);
  }
  return "Usage: zalctl [OPTIONS] COMMAND [ARGUMENTS]\n"
         "Reads, writes and checks the configuration of a ZAL power-supply controller.\n"
         "\n"
         "Commands:\n" +
         commands +
         "\n"
         "Before write, set and undo send a value, they save what they read from the device\n"
         "in " +
         std::string(kBackupFolder) +
         ",\n"
         "the newest 50 per device. A write whose backup cannot be saved sends nothing.\n"
         "\n"
         "Options:\n" +
         options +
         "\n"
         "Values are in device units (milliseconds, tenths of a volt), or with a unit:\n"
         "120s, 4000ms, 15min, 1.5s for times, 7.2V for LowBattLevel. write and set take\n"
         "only what ZalConfig accepts (zalctl params lists the ranges).\n" +
         Names() +
         "\n"
         "zalctl help COMMAND (or zalctl COMMAND --help) tells one command's arguments, options\n"
         "and an example.\n"
         "\n"
         "Exit status: 0 success; 1 a port did not open, a device did not answer, an exchange\n"
         "failed or a value did not take; 2 bad usage or bad input (nothing was sent); 3 verify\n"
         "found differences. With several ports, the worst counts: 2, then 1, then 3, then 0.\n"
         "SIGINT, SIGTERM, SIGHUP: the exchange on the line finishes, the session is ended,\n"
         "the report says what was written; exit status 128 + the signal's number.\n";
}

std::string CommandHelpText(const CommandInfo& c) {
  // Help alone is shown without "[OPTIONS]" and without an option list.
  const bool takesOptions = c.command != Command::Help;
  std::string out = "Usage: zalctl " + std::string(takesOptions ? "[OPTIONS] " : "") +
                    std::string(c.name) +
                    (c.synopsis.empty() ? "" : " " + std::string(c.synopsis)) + "\n";
  std::string summary(c.summary);
  // Capitalises the first letter and adds the full stop. This requires a non-empty summary.
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  out += Paragraph(summary + ".");
  if (!c.help.empty()) out += Paragraph(c.help);
  // The parameter names are listed only for commands that set namesParameters.
  if (c.namesParameters) out += Names();
  if (takesOptions) {
    out += "\nOptions:\n";
    for (const OptionInfo& o : OptionTable())
      if (!o.only || c.Takes(o.only)) out += Entry(OptionHead(o), o.help);
  }
  out += "\nExample:\n  zalctl " + std::string(c.example) + "\n";
  return out;
}

}  // namespace zalctl
