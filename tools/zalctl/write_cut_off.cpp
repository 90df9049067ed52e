#include "write_cut_off.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zalctl {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

bool AnythingSent(const PortReport& r) {
  return std::ranges::any_of(r.progress.sent, [](bool b) { return b; });
}

}  // namespace

CutOffAccount AccountOf(const PortReport& r) {
  CutOffAccount a;
  if (!r.before || !r.target) return a;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    if ((*r.before)[i] == (*r.target)[i]) continue;
    const std::string key(zal::Parameters()[i].key);
    if (r.progress.confirmed[i]) a.confirmed.push_back(key);
    else if (r.progress.sent[i]) a.unconfirmed.push_back(key);
    else a.notSent.push_back(key);
  }
  return a;
}

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && std::ranges::all_of(word, [](unsigned char c) {
    return std::isalnum(c) || std::string_view("/._-+%,:=@").find(c) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RestoreCommand(const PortReport& r) {
  return "zalctl -p " + ShellWord(r.port.name) + " undo " + ShellWord(r.backupFile);
}

std::vector<std::string> CutOffLines(const PortReport& r) {
  std::vector<std::string> lines;
  const bool failed = !r.problem.empty() || !r.errors.empty();
  if (!failed || !AnythingSent(r)) return lines;
  const std::string label = r.port.Label();
  if (r.cutOff) {
    const CutOffAccount a = AccountOf(r);
    std::string account = label + ": the write was cut off";
    if (!a.confirmed.empty()) account += "; written and confirmed: " + Joined(a.confirmed);
    if (!a.unconfirmed.empty())
      account += "; sent, but not confirmed (the device may or may not hold them): " +
                 Joined(a.unconfirmed);
    if (!a.notSent.empty()) account += "; not written: " + Joined(a.notSent);
    lines.push_back(account);
  }
  if (!r.backupFile.empty())
    lines.push_back(label + ": to put back the values it held before: " + RestoreCommand(r));
  else if (r.cutOff)
    lines.push_back(label + ": no backup was taken (--no-backup): the values it held before are "
                    "in this report only");
  return lines;
}

}  // namespace zalctl
