/*
 * Turns the PortReport of a write, set or undo into the text for people and into the members of
 * its JSON object. WriteReport gives one of three shapes: a dry run's differences and the frames
 * it would send, a cut-off write handed to CutOffText, or a finished write with a line per
 * parameter and the totals. WriteText adds the backup line and the notes to that text. WriteJson
 * writes the values, a per-parameter array when there was a read-back, the backup and undo members
 * through BackupMembers, and the frames of a dry run.
 */
#include "write_run.h"

#include "config/config_text.h"
#include "cut_off_report.h"
#include "report.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

// The word in each parameter's JSON "result"; the empty string is reached only for a value outside
// the four outcomes.
const char* OutcomeName(ParameterOutcome o) {
  switch (o) {
    case ParameterOutcome::Unchanged: return "unchanged";
    case ParameterOutcome::Changed: return "changed";
    case ParameterOutcome::Mismatch: return "mismatch";
    case ParameterOutcome::NotVerified: return "not-verified";
  }
  return "";
}

std::string WriteReport(const PortReport& r) {
  const std::string label = r.port.Label();
  std::string out;
  if (r.dryRun) {
    out += label + ": dry run, nothing is written";
    if (r.firmware) out += " (firmware revision " + std::to_string(*r.firmware) + ")";
    out += "\n";
    // With no differences the dry run ends after its heading: there are no frames to list.
    if (r.differences.empty())
      return out +
             "  no differences: the device holds these values already, a write would send "
             "nothing\n";
    // Each difference is an index into before and target: the name, the held value right-aligned
    // in 10 columns, then the value a write would send.
    for (std::size_t i : r.differences)
      out += "  " + Pad(Key(i), kKeyWidth) + PadLeft(std::to_string((*r.before)[i]), 10) + " -> " +
             std::to_string((*r.target)[i]) + "\n";
    out += "  a write would send:\n";
    for (const FrameLine& f : r.frames) out += "    " + Pad(f.hex, 26) + f.words + "\n";
    out += "  and then read all values back\n";
    return out;
  }
  if (r.cutOff) return CutOffText(r);
  // With no values read back (a refused write, or a read that failed first) the text is empty, and
  // WriteText then adds no backup line either.
  if (!r.after) return out;
  out += label + ":";
  if (r.firmware) out += " firmware revision " + std::to_string(*r.firmware);
  out += "\n";
  int changed = 0, unchanged = 0, bad = 0;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const std::uint32_t before = (*r.before)[i], target = (*r.target)[i], after = (*r.after)[i];
    // For example 500 -> 1500 where the target differs, and a bare 500 where it does not.
    std::string values = before == target
                             ? std::to_string(before)
                             : std::to_string(before) + " -> " + std::to_string(target);
    std::string words;
    switch (r.outcomes[i]) {
      case ParameterOutcome::Unchanged:
        words = "unchanged";
        ++unchanged;
        break;
      case ParameterOutcome::Changed:
        words = "changed, verified";
        ++changed;
        break;
      case ParameterOutcome::Mismatch:
        // The value shown is the one read back, which differs from the target.
        words = "MISMATCH: the device holds " + std::to_string(after);
        ++bad;
        break;
      case ParameterOutcome::NotVerified:
        words = "NOT VERIFIED: the read-back failed";
        ++bad;
        break;
    }
    out += "  " + Pad(Key(i), kKeyWidth) + Pad(values, 22) + words + "\n";
  }
  out += "  " + std::to_string(changed) + " changed and verified, " + std::to_string(unchanged) +
         " unchanged";
  // Mismatched and unverified parameters are counted together, and named only when there is at
  // least one.
  if (bad) out += ", " + std::to_string(bad) + " did not take";
  return out + "\n";
}

// The backup saved before a write, the backup undo puts back, and how far a write that
// was cut off got.
void BackupMembers(JsonWriter& j, const PortReport& r) {
  j.Key("backupFile");
  r.backupFile.empty() ? j.Null() : j.String(r.backupFile);
  if (r.undoing) {
    j.Key("undo").BeginObject().Key("file").String(r.undoFile).Key("port").String(r.undoing->port);
    j.Key("taken").String(r.undoing->taken).Key("firmware");
    r.undoing->firmware ? j.Number(*r.undoing->firmware) : j.Null();
    j.EndObject();
  }
  if (r.cutOff) CutOffJson(j, r);
  // A restore command is given only when there is something to restore from, and only when
  // CutOffLines offers a way back, which needs a failure after something was sent.
  if ((!r.backupFile.empty() || r.undoing) && !CutOffLines(r).empty())
    j.Key("restoreCommand").String(RestoreCommand(r));
}

}  // namespace

std::string WriteText(const PortReport& r, bool) {
  std::string out = WriteReport(r);
  // The backup path is added only under a report text, never on its own.
  if (!r.backupFile.empty() && !out.empty())
    out += "  backup of the values before: " + r.backupFile + "\n";
  return WithNotes(out, r);
}

void WriteJson(JsonWriter& j, const PortReport& r) {
  if (r.before) ValuesObject(j.Key("before"), *r.before);
  j.Key("dryRun").Bool(r.dryRun);
  if (r.target) ValuesObject(j.Key("target"), *r.target);
  // Inside, before and target are dereferenced without a check: a report that has after values
  // must carry both.
  if (r.after) {
    ValuesObject(j.Key("after"), *r.after);
    j.Key("parameters").BeginArray();
    for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
      j.BeginObject().Key("name").String(Key(i));
      j.Key("before").Number((*r.before)[i]).Key("target").Number((*r.target)[i]);
      j.Key("after").Number((*r.after)[i]).Key("result").String(OutcomeName(r.outcomes[i]));
      j.EndObject();
    }
    j.EndArray();
  }
  BackupMembers(j, r);
  if (r.dryRun) {
    j.Key("frames").BeginArray();
    for (const FrameLine& f : r.frames) j.String(f.hex);
    j.EndArray();
    DifferencesMember(j, r);
  }
  ReadMembers(j, r, "before");
}

}  // namespace zalctl
