/*
 * Edits INI text in place, and reads and saves profile files through ReadProfileBytes and
 * ReplaceProfileFile, reporting failures as Result errors. Each read of a value rereads the whole
 * file. Each save reads the file, lets IniText change only the bytes it must, and replaces the
 * file. A missing file reads as NotFound, which Check and the saves treat as an empty profile, not
 * as an error.
 */
#include "platform/profile/profile.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/profile/profile_file_io.h"

#include "platform/system/text.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

// The name of a section header line, or nullopt when the line is not one.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // "[]" yields an empty name; text after the closing bracket is ignored.
  return Trim(line.substr(1, close - 1));
}

// Splits an entry line into name and value; nullopt for comments and other lines.
std::optional<std::pair<std::string_view, std::string_view>> Entry(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return std::nullopt;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // The first '=' splits, so "a=b=c" gives name a and value b=c; both are trimmed.
  return std::pair{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

// The line ending of a new file: a file that Notepad opens on Windows wants CR LF.
#ifdef _WIN32
constexpr const char* kNewFileNewline = "\r\n";
#else
constexpr const char* kNewFileNewline = "\n";
#endif

}  // namespace

IniText::IniText(std::string text, std::string newline)
    : text_(std::move(text)), newline_(std::move(newline)) {}

std::vector<IniText::Line> IniText::Lines() const {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text_.size()) {
    std::size_t nl = text_.find('\n', pos);
    if (nl == std::string::npos) nl = text_.size();
    std::size_t end = nl;
    // Spans leave out a CR before the LF; a trailing LF adds no empty last line.
    if (end > pos && text_[end - 1] == '\r') --end;
    lines.push_back({pos, end});
    pos = nl + 1;
  }
  return lines;
}

std::string IniText::Newline() const {
  const std::size_t nl = text_.find('\n');
  // A text without any LF, such as a new file, uses the newline given at construction, so a new
  // profile on Windows gets CR LF throughout.
  if (nl == std::string::npos) return newline_;
  return nl > 0 && text_[nl - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view entry) const {
  bool inSection = false;
  bool seenSection = false;
  for (const Line& l : Lines()) {
    const std::string_view line(text_.data() + l.begin, l.end - l.begin);
    if (auto name = SectionName(line)) {
      if (seenSection && inSection) break;  // only the first matching section counts
      inSection = EqualsIgnoringCase(*name, section);
      seenSection = seenSection || inSection;
      continue;
    }
    if (!inSection) continue;
    if (auto e = Entry(line); e && EqualsIgnoringCase(e->first, entry))
      return std::string(e->second);
  }
  return std::nullopt;
}

void IniText::Set(std::string_view section, std::string_view entry, std::string_view value) {
  const std::vector<Line> lines = Lines();
  const std::string nl = Newline();
  std::optional<std::size_t> sectionLine;
  std::optional<std::size_t> lastContent;  // last non-blank line of the section
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line(text_.data() + lines[i].begin, lines[i].end - lines[i].begin);
    if (auto name = SectionName(line)) {
      if (sectionLine) break;
      // lastContent starts at the header, so an empty section gets the entry right below it.
      if (EqualsIgnoringCase(*name, section)) sectionLine = lastContent = i;
      continue;
    }
    if (!sectionLine) continue;
    if (auto e = Entry(line); e && EqualsIgnoringCase(e->first, entry)) {
      // Keep the name as written and everything around the line.
      const std::size_t eq = line.find('=');
      // Everything after the '=' is replaced, blanks included: "Baud = 9600" set to 19200 becomes
      // "Baud =19200".
      text_.replace(lines[i].begin + eq + 1, lines[i].end - lines[i].begin - eq - 1, value);
      return;
    }
    // Blank lines at the end of the section are skipped, so the new entry goes above them.
    if (!Trim(line).empty()) lastContent = i;
  }

  const std::string newEntry = std::string(entry) + "=" + std::string(value);
  if (sectionLine) {
    const Line& after = lines[*lastContent];
    std::size_t insertAt = after.end;
    // Past the line ending of that line, when it has one.
    if (insertAt < text_.size() && text_[insertAt] == '\r') ++insertAt;
    if (insertAt < text_.size() && text_[insertAt] == '\n') {
      ++insertAt;
      text_.insert(insertAt, newEntry + nl);
    } else {
      // The last content line ends the text without a line ending: "[A]\nx=1" with y=2 becomes
      // "[A]\nx=1\ny=2\n".
      text_.insert(insertAt, nl + newEntry + nl);
    }
    return;
  }
  // An unterminated last line is ended first so that the new header starts its own line.
  if (!text_.empty() && text_.back() != '\n') text_ += nl;
  text_ += "[" + std::string(section) + "]" + nl + newEntry + nl;
}

bool IniText::Remove(std::string_view section, std::string_view entry) {
  bool inSection = false, seenSection = false;
  for (const Line& l : Lines()) {
    const std::string_view line(text_.data() + l.begin, l.end - l.begin);
    if (auto name = SectionName(line)) {
      // Only the first section of that name is searched, as in Get.
      if (seenSection && inSection) break;
      inSection = EqualsIgnoringCase(*name, section);
      seenSection = seenSection || inSection;
      continue;
    }
    if (!inSection) continue;
    if (auto e = Entry(line); e && EqualsIgnoringCase(e->first, entry)) {
      std::size_t end = l.end;
      if (end < text_.size() && text_[end] == '\r') ++end;
      if (end < text_.size() && text_[end] == '\n') ++end;
      // Example: removing x from "[A]\r\nx=1\r\ny=2" leaves "[A]\r\ny=2"; a last line without an
      // ending is removed alone.
      text_.erase(l.begin, end - l.begin);
      return true;
    }
  }
  return false;
}

int ParseProfileInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX+1 keeps long digit strings from overflowing and lets "-2147483648" reach
    // INT_MIN; " -12ab" gives -12 and "abc" gives 0.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

Result<std::string> ProfileFile::Read() const {
  Result<std::string> text = ReadProfileBytes(path_, kMaxSize);
  // A NUL byte means this is not a text file, let alone a profile.
  if (text.ok() && text.value().find('\0') != std::string::npos)
    return Error{Error::Kind::Io, Worded(N_("it holds binary data, not text"))};
  return text;
}

Result<void> ProfileFile::Check() const {
  const Result<std::string> text = Read();
  // A missing file counts as usable: reading it gives no values, and a save creates it.
  if (text.ok() || text.error().kind == Error::Kind::NotFound) return {};
  return text.error();
}

std::optional<std::string> ProfileFile::GetString(std::string_view section,
                                                  std::string_view entry) const {
  Result<std::string> text = Read();
  if (!text.ok()) return std::nullopt;
  return IniText(std::move(text).value()).Get(section, entry);
}

int ProfileFile::GetInt(std::string_view section, std::string_view entry, int defaultValue) const {
  const std::optional<std::string> value = GetString(section, entry);
  return value ? ParseProfileInt(*value) : defaultValue;
}

template <typename Change>
Result<void> ProfileFile::Rewrite(Change change) {
  Result<std::string> text = Read();
  const bool exists = text.ok();
  // A file that exists but cannot be read as a profile is returned as its error and is never
  // overwritten.
  if (!exists && text.error().kind != Error::Kind::NotFound) return text.error();

  IniText ini(exists ? std::move(text).value() : std::string(), kNewFileNewline);
  // A change that reports nothing to do, such as removing an absent entry, writes nothing and
  // succeeds.
  if (!change(ini)) return {};
  // exists tells the writer to resolve links and keep the old mode only for a file that was
  // actually read.
  return ReplaceProfileFile(path_, ini.text(), exists);
}

Result<void> ProfileFile::WriteString(std::string_view section, std::string_view entry,
                                      std::string_view value) {
  return Rewrite([&](IniText& ini) {
    ini.Set(section, entry, value);
    return true;
  });
}

Result<void> ProfileFile::RemoveEntry(std::string_view section, std::string_view entry) {
  return Rewrite([&](IniText& ini) { return ini.Remove(section, entry); });
}

Result<void> ProfileFile::WriteInt(std::string_view section, std::string_view entry, int value) {
  return WriteString(section, entry, std::to_string(value));
}

}  // namespace zal
