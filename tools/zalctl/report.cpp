#include "report.h"

#include <algorithm>

#include "config/parameter_values.h"
#include "config/config_text.h"
#include "cut_off_report.h"
#include "json_writer.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

const char* OutcomeName(ParameterOutcome o) {
  switch (o) {
    case ParameterOutcome::Unchanged: return "unchanged";
    case ParameterOutcome::Changed: return "changed";
    case ParameterOutcome::Mismatch: return "mismatch";
    case ParameterOutcome::NotVerified: return "not-verified";
  }
  return "";
}

std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

constexpr std::size_t kKeyWidth = 15;

std::string Key(std::size_t i) { return std::string(zal::Parameters()[i].key); }

std::string WriteReport(const PortReport& r) {
  const std::string label = r.port.Label();
  std::string out;
  if (r.dryRun) {
    out += label + ": dry run, nothing is written";
    if (r.firmware) out += " (firmware revision " + std::to_string(*r.firmware) + ")";
    out += "\n";
    if (r.differences.empty())
      return out + "  no differences: the device holds these values already, a write would send nothing\n";
    for (std::size_t i : r.differences)
      out += "  " + Pad(Key(i), kKeyWidth) + PadLeft(std::to_string((*r.before)[i]), 10) + " -> " +
             std::to_string((*r.target)[i]) + "\n";
    out += "  a write would send:\n";
    for (const FrameLine& f : r.frames) out += "    " + Pad(f.hex, 26) + f.words + "\n";
    out += "  and then read all values back\n";
    return out;
  }
  if (r.cutOff) return CutOffText(r);
  if (!r.after) return out;
  out += label + ":";
  if (r.firmware) out += " firmware revision " + std::to_string(*r.firmware);
  out += "\n";
  int changed = 0, unchanged = 0, bad = 0;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const std::uint32_t before = (*r.before)[i], target = (*r.target)[i], after = (*r.after)[i];
    std::string values = before == target ? std::to_string(before)
                                          : std::to_string(before) + " -> " + std::to_string(target);
    std::string words;
    switch (r.outcomes[i]) {
      case ParameterOutcome::Unchanged: words = "unchanged"; ++unchanged; break;
      case ParameterOutcome::Changed: words = "changed, verified"; ++changed; break;
      case ParameterOutcome::Mismatch:
        words = "MISMATCH: the device holds " + std::to_string(after);
        ++bad;
        break;
      case ParameterOutcome::NotVerified: words = "NOT VERIFIED: the read-back failed"; ++bad; break;
    }
    out += "  " + Pad(Key(i), kKeyWidth) + Pad(values, 22) + words + "\n";
  }
  out += "  " + std::to_string(changed) + " changed and verified, " + std::to_string(unchanged) +
         " unchanged";
  if (bad) out += ", " + std::to_string(bad) + " did not take";
  return out + "\n";
}

std::string VerifyReport(const PortReport& r) {
  if (!r.before) return "";
  const std::string label = r.port.Label();
  if (r.differences.empty()) return label + ": the device matches the file\n";
  std::string out = label + ": " + std::to_string(r.differences.size()) +
                    (r.differences.size() == 1 ? " difference\n" : " differences\n");
  out += "  " + Pad("", kKeyWidth) + PadLeft("device", 10) + "  " + PadLeft("file", 10) + "\n";
  for (std::size_t i : r.differences)
    out += "  " + Pad(Key(i), kKeyWidth) + PadLeft(std::to_string((*r.before)[i]), 10) + "  " +
           PadLeft(std::to_string((*r.target)[i]), 10) + "\n";
  return out;
}

void ValuesObject(JsonWriter& j, const zal::ParameterValues& v) {
  j.BeginObject();
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) j.Key(Key(i)).Number(v[i]);
  j.EndObject();
}

void Names(JsonWriter& j, const std::vector<std::string>& names) {
  j.BeginArray();
  for (const std::string& n : names) j.String(n);
  j.EndArray();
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
  if (r.cutOff) {
    const CutOffAccount a = AccountOf(r);
    j.Key("cutOff").BeginObject();
    Names(j.Key("confirmed"), a.confirmed);
    Names(j.Key("unconfirmed"), a.unconfirmed);
    Names(j.Key("notSent"), a.notSent);
    j.EndObject();
  }
  if ((!r.backupFile.empty() || r.undoing) && !CutOffLines(r).empty())
    j.Key("restoreCommand").String(RestoreCommand(r));
}

JsonWriter& BeginReport(JsonWriter& j) {
  return j.BeginObject().Key("version").Number(kJsonVersion);
}

}  // namespace

std::string TextReport(const PortReport& r, bool batch) {
  std::string out;
  switch (r.command) {
    case Command::Read:
      if (!r.before) return batch ? "; " + r.port.Label() + ": " + r.problem + "\n\n" : "";
      if (batch) out += "; " + r.port.Label() + "\n";
      out += zal::FormatConfigText(*r.before, r.firmware);
      if (batch) out += "\n";
      break;
    case Command::Write:
    case Command::Set:
    case Command::Undo:
      out = WriteReport(r);
      if (!r.backupFile.empty() && !out.empty()) out += "  backup of the values before: " + r.backupFile + "\n";
      break;
    case Command::Verify: out = VerifyReport(r); break;
    case Command::Get:
      if (!r.before) return batch ? "; " + r.port.Label() + ": " + r.problem + "\n\n" : "";
      if (batch) out += "; " + r.port.Label() + "\n";
      for (std::size_t i : r.chosen) out += Key(i) + "=" + std::to_string((*r.before)[i]) + "\n";
      if (batch) out += "\n";
      break;
    case Command::Probe:
      out = Pad(r.port.Label(), 24) + "  ";
      if (r.firmware) out += "a ZAL device answers, firmware revision " + std::to_string(*r.firmware);
      else out += r.problem.empty() ? "no answer" : r.problem;
      out += "\n";
      if (!r.mapHint.empty()) out += "  " + r.mapHint + "\n";
      break;
    case Command::Defaults:
    case Command::Params:
    case Command::Help:
    case Command::Ports:
    case Command::Backups: break;
  }
  for (const std::string& n : r.notes) out += "  note: " + n + "\n";
  return out;
}

std::string JsonReport(const PortReport& r) {
  JsonWriter j;
  BeginReport(j);
  j.Key("port").String(r.port.name);
  j.Key("device");
  r.port.device ? j.String(*r.port.device) : j.Null();
  j.Key("command").String(CommandName(r.command));
  j.Key("status").Number(static_cast<std::uint64_t>(r.status));
  // The result agrees with the status: "ok" only with 0, "differences" only with 3.
  j.Key("result");
  if (r.status == 0) j.String("ok");
  else if (r.status == 3) j.String("differences");
  else j.String(r.problem.empty() ? "failed" : r.problem);
  j.Key("firmware");
  r.firmware ? j.Number(*r.firmware) : j.Null();

  if (r.command == Command::Probe) {
    j.Key("answers").Bool(r.firmware.has_value());
    j.Key("mapAs");
    r.mapAs.empty() ? j.Null() : j.String(r.mapAs);
  }
  const bool writes = InfoOf(r.command).writes;
  if (r.command == Command::Get && r.before) {
    j.Key("named").BeginObject();
    for (std::size_t i : r.chosen) j.Key(Key(i)).Number((*r.before)[i]);
    j.EndObject();
  } else if (r.before) {
    j.Key(writes ? "before" : "values");
    ValuesObject(j, *r.before);
  }
  if (writes) {
    j.Key("dryRun").Bool(r.dryRun);
    if (r.target) ValuesObject(j.Key("target"), *r.target);
    if (r.after) ValuesObject(j.Key("after"), *r.after);
    if (r.after) {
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
    }
  }
  if ((r.command == Command::Verify && r.target) || r.dryRun) {
    j.Key("differences").BeginArray();
    for (std::size_t i : r.differences) {
      j.BeginObject().Key("name").String(Key(i)).Key("device").Number((*r.before)[i]);
      j.Key("wanted").Number((*r.target)[i]).EndObject();
    }
    j.EndArray();
  }
  if (r.before) {
    j.Key("shortAnswers").BeginArray();
    for (const ShortAnswer& a : r.shortAnswers) {
      j.BeginObject().Key("name").String(Key(a.parameter));
      j.Key("payloadBytes").Number(a.length);
      j.Key("width").Number(static_cast<std::uint64_t>(zal::Parameters()[a.parameter].width));
      j.Key("readBack").Bool(a.readBack).EndObject();
    }
    j.EndArray();
  }
  // The same values as configuration files, for showing them to people as they are kept.
  if (r.before && r.command != Command::Get) {
    j.Key("text").BeginObject();
    j.Key(writes ? "before" : "values").String(zal::FormatConfigText(*r.before, r.firmware));
    if (writes && r.target) j.Key("target").String(zal::FormatConfigText(*r.target, r.firmware));
    if (writes && r.after) j.Key("after").String(zal::FormatConfigText(*r.after, r.firmware));
    j.EndObject();
  }
  if (r.stoppedBy) CutOffJson(j, r);
  j.Key("errors").BeginArray();
  for (const std::string& e : r.errors) j.String(e);
  j.EndArray();
  j.Key("notes").BeginArray();
  for (const std::string& n : r.notes) j.String(n);
  j.EndArray();
  j.EndObject();
  return j.str();
}

std::string DefaultsText() { return zal::FormatConfigText(zal::kDefaultValues, std::nullopt); }

std::string DefaultsJson() {
  JsonWriter j;
  BeginReport(j).Key("command").String("defaults");
  ValuesObject(j.Key("values"), zal::kDefaultValues);
  j.Key("text").BeginObject().Key("values").String(DefaultsText()).EndObject();
  j.EndObject();
  return j.str();
}

}  // namespace zalctl
