/*
 * Builds each port's report for standard output. TextReport hands the work to the command's own
 * text function. JsonReport writes the members every report has, in a fixed order, around the
 * command's own json function: version, port, device, command, status, result, firmware, then the
 * command's members, errors and notes. The helpers here (padding, keys, values, differences, short
 * answers and configuration text) are shared by the commands' units. Both outputs only read the
 * PortReport.
 */
#include "report.h"

#include "config/parameter_values.h"
#include "config/config_text.h"

namespace zalctl {

// A string already at or beyond `width` comes back unchanged, not cut to fit.
std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string Key(std::size_t i) { return std::string(zal::Parameters()[i].key); }

void ValuesObject(JsonWriter& j, const zal::ParameterValues& v) {
  j.BeginObject();
  // Every parameter in table order, so the object always has kParameterCount members, each a
  // number.
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) j.Key(Key(i)).Number(v[i]);
  j.EndObject();
}

void DifferencesMember(JsonWriter& j, const PortReport& r) {
  j.Key("differences").BeginArray();
  for (std::size_t i : r.differences) {
    // The device's value is read from `before` and the wanted one from `target`, so both must be
    // set whenever `differences` is non-empty.
    j.BeginObject().Key("name").String(Key(i)).Key("device").Number((*r.before)[i]);
    j.Key("wanted").Number((*r.target)[i]).EndObject();
  }
  j.EndArray();
}

void ReadMembers(JsonWriter& j, const PortReport& r, const char* before, bool withText) {
  // Without values read, nothing is written at all, not even an empty "shortAnswers".
  if (!r.before) return;
  j.Key("shortAnswers").BeginArray();
  for (const ShortAnswer& a : r.shortAnswers) {
    j.BeginObject().Key("name").String(Key(a.parameter));
    j.Key("payloadBytes").Number(a.length);
    j.Key("width").Number(static_cast<std::uint64_t>(zal::Parameters()[a.parameter].width));
    j.Key("readBack").Bool(a.readBack).EndObject();
  }
  j.EndArray();
  // With `withText` false, output stops after "shortAnswers", which is written even when empty.
  if (!withText) return;
  // The same values as configuration files, for showing them to people as they are kept.
  const bool writes = InfoOf(r.command).writes;
  j.Key("text").BeginObject();
  j.Key(before).String(zal::FormatConfigText(*r.before, r.firmware));
  if (writes && r.target) j.Key("target").String(zal::FormatConfigText(*r.target, r.firmware));
  if (writes && r.after) j.Key("after").String(zal::FormatConfigText(*r.after, r.firmware));
  j.EndObject();
}

std::string ValuesText(const PortReport& r, bool batch, const std::string& values) {
  // No values: a batch gets its label and the problem, with a blank line after, while a single
  // port gets an empty string and its notes are left out.
  if (!r.before) return batch ? "; " + r.port.Label() + ": " + ProblemWords(r) + "\n\n" : "";
  return WithNotes(batch ? "; " + r.port.Label() + "\n" + values + "\n" : values, r);
}

JsonWriter& BeginReport(JsonWriter& j) {
  return j.BeginObject().Key("version").Number(kJsonVersion);
}

std::string WithNotes(std::string text, const PortReport& r) {
  for (const std::string& n : r.notes) text += "  note: " + n + "\n";
  return text;
}

std::string TextReport(const PortReport& r, bool batch) { return InfoOf(r.command).text(r, batch); }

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
  // Any other status takes the problem's words, or "failed" when the report has no problem.
  if (r.status == 0)
    j.String("ok");
  else if (r.status == 3)
    j.String("differences");
  else
    j.String(r.problem ? r.problem->words : "failed");
  j.Key("firmware");
  r.firmware ? j.Number(*r.firmware) : j.Null();
  InfoOf(r.command).json(j, r);
  j.Key("errors").BeginArray();
  for (const std::string& e : r.errors) j.String(e);
  j.EndArray();
  j.Key("notes").BeginArray();
  for (const std::string& n : r.notes) j.String(n);
  j.EndArray();
  j.EndObject();
  return j.str();
}

}  // namespace zalctl
