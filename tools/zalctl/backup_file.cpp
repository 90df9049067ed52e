/*
 * Writes and reads the text of a backup. FormatBackup puts the comment header before the
 * configuration text. ParseBackup reads the configuration text first, then scans the comment lines
 * ahead of the first section line with ReadHeaderLine. A read backup takes its firmware from the
 * configuration values, not from its comment line.
 */
#include "backup_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/system/text.h"

namespace zalctl {
namespace {

constexpr std::string_view kTitle = "; zalctl backup: the device's configuration before a write";
constexpr std::string_view kTaken = "Taken", kPort = "Port", kDevice = "Device",
                           kStable = "Stable name", kFirmware = "Firmware", kShort = "Short answer";

std::string Comment(std::string_view name, std::string_view value) {
  return "; " + std::string(name) + ": " + std::string(value) + "\n";
}

// The comment lines before [ZAL] of the form "; Name: value".
void ReadHeaderLine(std::string_view line, BackupHeader& h) {
  line = zal::Trim(line);
  // Lines that are not comments, and comments without a colon, are passed over.
  if (!line.starts_with(';')) return;
  line = zal::Trim(line.substr(1));
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = zal::Trim(line.substr(0, colon));
  const std::string value(zal::Trim(line.substr(colon + 1)));
  // Names must match exactly after trimming; a Firmware comment is not read here.
  if (name == kTaken) h.taken = value;
  else if (name == kPort) h.port = value;
  else if (name == kDevice) h.device = value;
  else if (name == kStable) h.stableName = value;
  else if (name == kShort) {
    // "BootTime (2 of 4 bytes); ..."
    const std::string key = value.substr(0, value.find(' '));
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (zal::Parameters()[i].key == key) {
        ShortRead s;
        const std::size_t open = value.find('(');
        // Reads the number after '('; when there is none, or it does not parse, the length stays
        // 0.
        if (open != std::string::npos) std::sscanf(value.c_str() + open, "(%zu", &s.length);
        // A key that is not in the command table records nothing.
        h.shortReads[i] = s;
      }
  }
}

}  // namespace

std::string FormatBackup(const BackupHeader& h, const zal::ParameterValues& values) {
  std::string text(kTitle);
  text += "\n";
  text += Comment(kTaken, h.taken);
  text += Comment(kPort, h.port);
  // The device, stable name and firmware lines are written only when known.
  if (!h.device.empty()) text += Comment(kDevice, h.device);
  if (!h.stableName.empty()) text += Comment(kStable, h.stableName);
  if (h.firmware) text += Comment(kFirmware, std::to_string(*h.firmware));
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (const auto& s = h.shortReads[i]) {
      const zal::ParameterInfo& p = zal::Parameters()[i];
      text += Comment(kShort, std::string(p.key) + " (" + std::to_string(s->length) + " of " +
                                  std::to_string(p.width) +
                                  " bytes); undo writes it only when named");
    }
  return text + zal::FormatConfigText(values, h.firmware);
}

std::variant<Backup, zal::TextError> ParseBackup(std::string_view text, std::string_view source) {
  auto parsed = zal::ParseConfigText(text, source);
  if (auto* e = std::get_if<zal::TextError>(&parsed)) return *e;
  Backup b;
  b.values = std::get<zal::ConfigText>(parsed);
  b.header.firmware = b.values.firmwareRev;
  // The header ends where the section begins.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // Stops at the first line that begins with '[' after trimming.
    if (zal::Trim(line).starts_with('[')) break;
    ReadHeaderLine(line, b.header);
    // Steps past the newline; after a last line without one, at passes the end and the loop stops.
    at = end + 1;
  }
  return b;
}

std::string TimeStampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The fraction of the current second, 0 to 999999, printed below as six digits.
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm utc{};
#ifdef _WIN32
  // Both convert the seconds to UTC into the local utc, not a shared buffer.
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros));
  return buf;
}

}  // namespace zalctl
