#include "write_cut_off.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zalctl {
namespace {

bool AnythingSent(const PortReport& r) {
  return std::ranges::any_of(r.writes, [](WriteState w) { return w != WriteState::NotSent; });
}

}  // namespace

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && std::ranges::all_of(word, [](unsigned char c) {
    return std::isalnum(c) || std::string_view("/._-+%,:=@").find(c) != std::string_view::npos;
  });
  if (plain) return word;
  // A control character would break the line the command is printed on: $'...' writes it
  // as an escape, as bash, ksh, zsh and the newer POSIX shell read it.
  if (std::ranges::any_of(word, [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
    std::string quoted = "$'";
    for (const char c : word)
      quoted += c == '\\' || c == '\'' ? std::string{'\\', c}
                                       : zal::ControlsEscaped(std::string_view(&c, 1));
    return quoted + "'";
  }
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RestoreCommand(const PortReport& r) {
  const std::string undo = "zalctl -p " + ShellWord(r.port.name) + " undo ";
  if (!r.undoing) return undo + ShellWord(r.backupFile);
  // The backup the undo took holds the half-restored device: putting that back would undo
  // the restore, not finish it.
  std::string command = undo + ShellWord(r.undoFile);
  for (const std::string& word : r.undoArguments) command += " " + ShellWord(word);
  return command;
}

std::vector<std::string> CutOffLines(const PortReport& r) {
  std::vector<std::string> lines;
  const bool failed = r.problem || !r.errors.empty();
  if (!failed || !AnythingSent(r)) return lines;
  const std::string label = r.port.Label();
  if (r.undoing) {
    lines.push_back(label + ": to finish putting back " + zal::ControlsEscaped(r.undoFile) + ": " +
                    RestoreCommand(r));
    if (!r.backupFile.empty())
      lines.push_back(label + ": to put back the values it held before the undo: zalctl -p " +
                      ShellWord(r.port.name) + " undo " + ShellWord(r.backupFile));
  } else if (!r.backupFile.empty()) {
    lines.push_back(label + ": to put back the values it held before: " + RestoreCommand(r));
  }
  if (r.backupFile.empty() && r.cutOff)
    lines.push_back(label +
                    ": no backup was taken (--no-backup): the values it held before are "
                    "in this report only");
  return lines;
}

}  // namespace zalctl
