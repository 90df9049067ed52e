/*
 * Writes and reads a backup's text. FormatBackup puts the header as "; Name: value" comment lines
 * before the configuration text and closes with an end line that counts the parameters.
 * ReadBackupHeader takes those lines back up to the first section line. ParseBackup adds the
 * parsed values, takes the section's firmware when the header has none, and records whether the
 * end line matches. CheckReadBack parses a text just saved and compares it with the bytes, header
 * and values that were written.
 */
#include "config/backups/backup_file.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/system/text.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

constexpr std::string_view kTitleTail = " backup: the device's configuration before a write";
constexpr std::string_view kTaken = "Taken", kSequence = "Sequence", kPort = "Port",
                           kDevice = "Device", kStable = "Stable name", kIdentity = "Identity",
                           kFirmware = "Firmware", kBeforeUndo = "Before undo of",
                           kShort = "Short answer";
constexpr std::string_view kUnknown = "unknown";
constexpr std::string_view kEndLead = "; End of backup: ", kEndTail = " values";

// The value goes in as given; FormatBackup quotes the names that could hold a line feed.
std::string Comment(std::string_view name, std::string_view value) {
  return "; " + std::string(name) + ": " + std::string(value) + "\n";
}

// "\"" and "\\" as well as the control characters escaped, in double quotes.
std::string Quoted(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    // Quote and backslash get a backslash; every other character goes through ControlsEscaped one
    // at a time.
    if (c == '"' || c == '\\')
      out += {'\\', c};
    else
      out += ControlsEscaped(std::string_view(&c, 1));
  }
  return out + "\"";
}

// -1 marks a non-hex character; Unquoted then keeps only the escape's letter.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Quoted's text taken back; a value without quotes (as older backups wrote) as it is.
std::string Unquoted(std::string_view value) {
  // Under two characters, or not wrapped in quotes, the value is returned untouched.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  value = value.substr(1, value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash as the last character is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // Named escapes come first; "\x" needs two hex digits after it, else only the letter is kept,
    // so "\q" gives "q".
    const char e = value[++i];
    if (const char named = EscapedCharacter(e))
      out += named;
    else if (e == 'x' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
             HexValue(value[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
      i += 2;
    } else
      out += e;
  }
  return out;
}

// Splits at line feeds. A final line feed adds no empty line, empty lines inside are kept, and a
// "\r" stays on its line.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Only an exact first line for a known maker counts, after one trailing carriage return is
// dropped; anything else gives an empty maker.
std::string MakerOf(std::string_view firstLine) {
  if (firstLine.ends_with('\r')) firstLine.remove_suffix(1);
  for (const std::string_view maker : kBackupMakers)
    if (firstLine == "; " + std::string(maker) + std::string(kTitleTail)) return std::string(maker);
  return "";
}

// A comment line before [ZAL] of the form "; Name: value".
void ReadHeaderLine(std::string_view line, BackupHeader& h) {
  line = Trim(line);
  if (!line.starts_with(';')) return;
  line = Trim(line.substr(1));
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = Trim(line.substr(0, colon));
  const std::string_view raw = Trim(line.substr(colon + 1));
  // Text fields are unquoted, while the sequence and firmware are parsed from the raw text.
  const std::string value = Unquoted(raw);
  if (name == kTaken)
    h.taken = value;
  else if (name == kSequence)
    std::from_chars(raw.data(), raw.data() + raw.size(), h.sequence);
  else if (name == kPort)
    h.port = value;
  else if (name == kDevice)
    h.device = value;
  else if (name == kStable)
    h.stableName = value;
  else if (name == kIdentity)
    h.identity = value;
  else if (name == kBeforeUndo)
    h.beforeUndoOf = value;
  else if (name == kFirmware) {
    unsigned revision = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), revision);
    // Only a whole number up to 255 is a revision. "unknown (it could not be read)" sets the flag
    // instead, and anything else sets neither.
    if (ec == std::errc{} && end == raw.data() + raw.size() && revision <= 255)
      h.firmware = static_cast<std::uint8_t>(revision);
    else if (raw.starts_with(kUnknown))
      h.firmwareUnknown = true;
  } else if (name == kShort) {
    // "BootTime (2 of 4 bytes); ..."
    const std::string key = value.substr(0, value.find(' '));
    // The key is the value's first word and is matched against each parameter key; a length that
    // does not parse stays 0.
    for (std::size_t i = 0; i < kParameterCount; ++i)
      if (Parameters()[i].key == key) {
        ShortRead s;
        const std::size_t open = value.find('(');
        if (open != std::string::npos) std::sscanf(value.c_str() + open, "(%zu", &s.length);
        h.shortReads[i] = s;
      }
  }
}

// Counts the parameters the parsed section actually held, not the size of the table.
std::size_t ValueCount(const ConfigText& values) {
  std::size_t n = 0;
  for (const auto& v : values.values) n += v.has_value();
  return n;
}

// The last line is the end line and counts the values; the text ends with its line feed,
// so that a file cut inside the end line is not taken for a whole one.
bool IsComplete(std::string_view text, const ConfigText& values) {
  // Example: a text ending "; End of backup: 12 values\n" whose section gave twelve values is
  // complete; eleven values, a missing final line feed or a cut end line make it incomplete.
  if (!text.ends_with('\n')) return false;
  text.remove_suffix(1);
  // A CRLF file has its carriage return removed before the compare.
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  const std::string_view last = start == std::string_view::npos ? text : text.substr(start + 1);
  return last == std::string(kEndLead) + std::to_string(ValueCount(values)) + std::string(kEndTail);
}

}  // namespace

std::string FormatBackup(const BackupHeader& h, const ParameterValues& values) {
  // An empty maker is written as zalctl.
  std::string text =
      "; " + (h.maker.empty() ? std::string("zalctl") : h.maker) + std::string(kTitleTail) + "\n";
  text += Comment(kTaken, h.taken);
  text += Comment(kSequence, std::to_string(h.sequence));
  text += Comment(kPort, Quoted(h.port));
  if (!h.device.empty()) text += Comment(kDevice, Quoted(h.device));
  if (!h.stableName.empty()) text += Comment(kStable, Quoted(h.stableName));
  text += Comment(kIdentity, Quoted(h.identity));
  // An unread revision is written as "unknown (it could not be read)", which ReadHeaderLine maps
  // back to firmwareUnknown.
  text += Comment(kFirmware, h.firmware ? std::to_string(*h.firmware)
                                        : std::string(kUnknown) + " (it could not be read)");
  if (!h.beforeUndoOf.empty()) text += Comment(kBeforeUndo, Quoted(h.beforeUndoOf));
  // A short-answer line is written only for the parameters that have one, in table order.
  for (std::size_t i = 0; i < kParameterCount; ++i)
    if (const auto& s = h.shortReads[i]) {
      const ParameterInfo& p = Parameters()[i];
      text +=
          Comment(kShort, std::string(p.key) + " (" + std::to_string(s->length) + " of " +
                              std::to_string(p.width) + " bytes); undo writes it only when named");
    }
  text += FormatConfigText(values, h.firmware);
  // The end line states kParameterCount; IsComplete compares it with the number of values the
  // parsed section holds.
  return text + std::string(kEndLead) + std::to_string(kParameterCount) + std::string(kEndTail) +
         "\n";
}

BackupHeader ReadBackupHeader(std::string_view text) {
  BackupHeader h;
  const std::vector<std::string_view> lines = LinesOf(text);
  if (!lines.empty()) h.maker = MakerOf(lines.front());
  // The header ends where the section begins.
  for (const std::string_view line : lines) {
    // The header is read up to the first line starting with '['. The maker line passes through
    // ReadHeaderLine too, but its name before the colon matches none.
    if (Trim(line).starts_with('[')) break;
    ReadHeaderLine(line, h);
  }
  return h;
}

Result<Backup> ParseBackup(std::string_view text, std::string_view source) {
  // In the words the file layer uses, since its reasons carry these.
  auto parsed = ParseConfigText(text, source, WordingLookUp());
  // A section that does not parse fails the whole backup, header and all.
  if (!parsed.ok()) return parsed.error();
  Backup b;
  b.values = parsed.value();
  b.header = ReadBackupHeader(text);
  // The header's revision wins; the section's FirmwareRev fills in only when the header has none.
  if (!b.header.firmware) b.header.firmware = b.values.firmwareRev;
  b.header.complete = IsComplete(text, b.values);
  return b;
}

Result<void> CheckReadBack(std::string_view readBack, std::string_view written,
                           const BackupHeader& header, const ParameterValues& values) {
  const auto unsound = [](std::string words) { return Error{Error::Kind::Io, std::move(words)}; };
  // The first mismatch is reported, checked in order: the bytes, the parse, the end line, each
  // value, then the comment lines.
  if (readBack != written) return unsound(Worded(N_("its text is not the text written")));
  auto parsed = ParseBackup(readBack, Worded(N_("the backup")));
  if (!parsed.ok()) return unsound(Worded(N_("it does not parse: %1"), {parsed.error().words}));
  const Backup& b = parsed.value();
  if (!b.header.complete) return unsound(Worded(N_("it does not read as a whole backup")));
  for (std::size_t i = 0; i < kParameterCount; ++i)
    if (b.values.values[i] != values[i])
      return unsound(Worded(N_("it reads back another %1"), {Parameters()[i].key}));
  // Taken, maker, device, stable name and firmware are not compared.
  if (b.header.identity != header.identity || b.header.port != header.port ||
      b.header.sequence != header.sequence || b.header.beforeUndoOf != header.beforeUndoOf)
    return unsound(Worded(N_("its comment lines read back otherwise")));
  return {};
}

std::string TimeStampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The microseconds past the whole second come from the same clock reading as the seconds.
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0; the microseconds are padded to six digits, and Z
  // marks UTC.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros));
  return buf;
}

}  // namespace zal
