#include "backups_listing.h"

#include "json_writer.h"
#include "report.h"

namespace zalctl {
namespace {

std::string ShortValues(const BackupHeader& h) {
  std::string s;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (h.shortReads[i]) s += (s.empty() ? "" : ", ") + std::string(zal::Parameters()[i].key);
  return s;
}

}  // namespace

std::string BackupsText(const std::string& directory, const std::vector<PortBackups>& ports) {
  if (ports.empty()) return "no backups in " + directory + "\n";
  std::string out = "backups in " + directory + ", newest first:\n";
  for (const PortBackups& p : ports) {
    out += "\n" + p.port;
    const BackupHeader& newest = p.backups.front().header;
    if (!newest.device.empty() && newest.device != p.port) out += "  device " + newest.device;
    if (!newest.stableName.empty()) out += "  (" + newest.stableName + ")";
    out += "\n";
    for (const StoredBackup& b : p.backups) {
      out += "  ";
      if (!b.problem.empty()) {
        out += b.path + "  cannot be read: " + b.problem + "\n";
        continue;
      }
      out += b.header.taken + "  firmware " +
             (b.header.firmware ? std::to_string(*b.header.firmware) : std::string("?")) + "  " +
             b.path;
      if (const std::string s = ShortValues(b.header); !s.empty()) out += "  (read short: " + s + ")";
      out += "\n";
    }
  }
  return out;
}

std::string BackupsJson(const std::string& directory, const std::vector<PortBackups>& ports) {
  JsonWriter j;
  j.BeginObject().Key("version").Number(kJsonVersion).Key("command").String("backups");
  j.Key("directory").String(directory);
  j.Key("ports").BeginArray();
  for (const PortBackups& p : ports) {
    j.BeginObject().Key("port").String(p.port).Key("backups").BeginArray();
    for (const StoredBackup& b : p.backups) {
      const BackupHeader& h = b.header;
      j.BeginObject().Key("file").String(b.path);
      j.Key("taken");
      h.taken.empty() ? j.Null() : j.String(h.taken);
      j.Key("device");
      h.device.empty() ? j.Null() : j.String(h.device);
      j.Key("stableName");
      h.stableName.empty() ? j.Null() : j.String(h.stableName);
      j.Key("firmware");
      h.firmware ? j.Number(*h.firmware) : j.Null();
      j.Key("shortAnswers").BeginArray();
      for (std::size_t i = 0; i < zal::kParameterCount; ++i)
        if (h.shortReads[i])
          j.BeginObject().Key("name").String(zal::Parameters()[i].key)
              .Key("payloadBytes").Number(h.shortReads[i]->length)
              .Key("width").Number(static_cast<std::uint64_t>(zal::Parameters()[i].width)).EndObject();
      j.EndArray();
      j.Key("problem");
      b.problem.empty() ? j.Null() : j.String(b.problem);
      j.EndObject();
    }
    j.EndArray().EndObject();
  }
  j.EndArray().EndObject();
  return j.str();
}

}  // namespace zalctl
