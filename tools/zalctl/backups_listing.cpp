/*
 * Turns the devices' backups, as the store lists them, into the report of `zalctl backups`: text
 * for people or one JSON object. BackupsText writes a heading, then for each device its identity,
 * the port it was last written by where that differs, any problem reading it, and one line per
 * backup built by Line. BackupsJson walks the same devices and backups in the same order, and
 * writes values that are absent as null rather than as empty strings. Text escapes paths, names
 * and problem words with ControlsEscaped, while the JSON passes them to the writer as they are.
 */
#include "backups_listing.h"

#include "json_writer.h"
#include "report.h"

namespace zalctl {
namespace {

// Joins the keys of the parameters the backup read from a short answer, in parameter order and
// separated by ", ". For example, entries 0 and 3 set give "A, D" when their keys are A and D. It
// is empty when there are none, and Line then leaves out the note.
std::string ShortValues(const zal::BackupHeader& h) {
  std::string s;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (h.shortReads[i]) s += (s.empty() ? "" : ", ") + std::string(zal::Parameters()[i].key);
  return s;
}

// The port by which the device was last written: the newest backup's.
std::string PortOf(const zal::DeviceBackups& d) {
  // Backups are newest first, so the first one that is ours and records a port is the newest such
  // backup; those that are not ours or have no port are skipped.
  for (const zal::StoredBackup& b : d.backups)
    if (b.ours && !b.header.port.empty()) return b.header.port;
  return "";
}

// The words of a problem, escaped for one line; empty for none.
std::string Words(const std::optional<zal::Error>& problem) {
  return problem ? zal::ControlsEscaped(problem->words) : "";
}

std::string Line(const zal::StoredBackup& b) {
  const zal::BackupHeader& h = b.header;
  // A backup that is not ours has no header worth showing, so the line holds only its path and the
  // problem's words.
  if (!b.ours) return zal::ControlsEscaped(b.path) + "  " + Words(b.problem);
  // Otherwise the line gives the time taken, the firmware revision and the path. A missing time
  // shows as "(no time)" and a missing revision as "?", giving for example "(no time)  firmware ?
  // path".
  std::string line = zal::ControlsEscaped(h.taken.empty() ? "(no time)" : h.taken) + "  firmware " +
                     (h.firmware ? std::to_string(*h.firmware) : std::string("?")) + "  " +
                     zal::ControlsEscaped(b.path);
  // Notes follow the path in a fixed order: short reads, then the undo it was taken by, then any
  // problem.
  if (const std::string s = ShortValues(h); !s.empty()) line += "  (read short: " + s + ")";
  if (!h.beforeUndoOf.empty())
    line += "  (taken by an undo of " + zal::ControlsEscaped(h.beforeUndoOf) + ")";
  if (b.problem) line += "  (" + Words(b.problem) + ")";
  return line;
}

// An empty value becomes JSON null, so a reader can tell "absent" from a real string; the overload
// below does the same for a problem, using its words.
void OptionalString(JsonWriter& j, const char* key, const std::string& value) {
  j.Key(key);
  value.empty() ? j.Null() : j.String(value);
}

void OptionalString(JsonWriter& j, const char* key, const std::optional<zal::Error>& problem) {
  OptionalString(j, key, problem ? problem->words : "");
}

}  // namespace

std::string BackupsText(const std::string& directory,
                        const std::vector<zal::DeviceBackups>& devices) {
  // With no devices, the whole report is one line naming the directory.
  if (devices.empty()) return "no backups in " + zal::ControlsEscaped(directory) + "\n";
  std::string out = "backups in " + zal::ControlsEscaped(directory) + ", newest first:\n";
  for (const zal::DeviceBackups& d : devices) {
    out += "\n" + zal::ControlsEscaped(d.identity);
    // The port is shown only when it differs from the identity, so a device known by its port name
    // is not named twice.
    if (const std::string port = PortOf(d); !port.empty() && port != d.identity)
      out += "  port " + zal::ControlsEscaped(port);
    out += "\n";
    // A device whose backups could not be read still gets its heading, followed by the problem.
    if (d.problem) out += "  not read: " + Words(d.problem) + "\n";
    for (const zal::StoredBackup& b : d.backups) out += "  " + Line(b) + "\n";
  }
  return out;
}

std::string BackupsJson(const std::string& directory,
                        const std::vector<zal::DeviceBackups>& devices) {
  JsonWriter j;
  j.BeginObject().Key("version").Number(kJsonVersion).Key("command").String("backups");
  j.Key("directory").String(directory);
  j.Key("ports").BeginArray();
  for (const zal::DeviceBackups& d : devices) {
    const std::string port = PortOf(d);
    // When no backup records a port, "port" falls back to the identity.
    j.BeginObject().Key("port").String(port.empty() ? d.identity : port);
    j.Key("identity").String(d.identity);
    OptionalString(j, "problem", d.problem);
    j.Key("backups").BeginArray();
    for (const zal::StoredBackup& b : d.backups) {
      const zal::BackupHeader& h = b.header;
      j.BeginObject().Key("file").String(b.path);
      OptionalString(j, "taken", h.taken);
      j.Key("sequence");
      // A sequence is given only for our backups; the others have no header read, so it is null.
      b.ours ? j.Number(h.sequence) : j.Null();
      OptionalString(j, "device", h.device);
      OptionalString(j, "stableName", h.stableName);
      OptionalString(j, "identity", h.identity);
      j.Key("firmware");
      h.firmware ? j.Number(*h.firmware) : j.Null();
      OptionalString(j, "beforeUndoOf", h.beforeUndoOf);
      j.Key("shortAnswers").BeginArray();
      // One object per parameter read short, giving how many payload bytes came back and the width
      // the parameter has.
      for (std::size_t i = 0; i < zal::kParameterCount; ++i)
        if (h.shortReads[i])
          j.BeginObject()
              .Key("name")
              .String(zal::Parameters()[i].key)
              .Key("payloadBytes")
              .Number(h.shortReads[i]->length)
              .Key("width")
              .Number(static_cast<std::uint64_t>(zal::Parameters()[i].width))
              .EndObject();
      j.EndArray();
      OptionalString(j, "problem", b.problem);
      j.EndObject();
    }
    j.EndArray().EndObject();
  }
  j.EndArray().EndObject();
  return j.str();
}

}  // namespace zalctl
