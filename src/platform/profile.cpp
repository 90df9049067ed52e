/*
 * Edits INI text in place and reads and writes profile files with POSIX calls. IniText splits its
 * text into line spans on each call and finds sections and entries case-insensitively, so Get and
 * Set see the text exactly as stored and Set changes only the bytes it must. ProfileFile rereads
 * the whole file on every GetString, and WriteString reads it, edits it through IniText and
 * renames a temporary file over it.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/text.h"

namespace zal {
namespace {

// The name of a section header line, or nullopt when the line is not one.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  // "[]" passes and yields an empty name; text after the closing bracket is ignored, so "[A] x"
  // names A.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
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

}  // namespace

IniText::IniText(std::string text) : text_(std::move(text)) {}

std::vector<IniText::Line> IniText::Lines() const {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text_.size()) {
    std::size_t nl = text_.find('\n', pos);
    if (nl == std::string::npos) nl = text_.size();
    std::size_t end = nl;
    // The span leaves out a CR before the LF, so CR LF files give the same spans; a trailing LF
    // adds no empty last line, while text after the last LF forms one.
    if (end > pos && text_[end - 1] == '\r') --end;
    lines.push_back({pos, end});
    pos = nl + 1;
  }
  return lines;
}

std::string IniText::Newline() const {
  const std::size_t nl = text_.find('\n');
  return (nl != std::string::npos && nl > 0 && text_[nl - 1] == '\r') ? "\r\n" : "\n";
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
    // Returns the first matching entry; later duplicates in the section are never reached.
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
      // The next header after the matching one ends the search, so a later section of the same
      // name is never changed.
      if (sectionLine) break;
      // lastContent starts at the header, so an empty section gets the new entry right below it.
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
    // Blank lines are not counted, so a new entry goes above the blank lines that separate this
    // section from the next.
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
      // The last content line ends the text without a line ending, so one is added before the
      // entry: "[A]\nx=1" with y=2 becomes "[A]\nx=1\ny=2\n".
      text_.insert(insertAt, nl + newEntry + nl);
    }
    return;
  }
  // An unterminated last line is ended first so that the new header starts a line of its own.
  if (!text_.empty() && text_.back() != '\n') text_ += nl;
  text_ += "[" + std::string(section) + "]" + nl + newEntry + nl;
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
    // INT_MIN after the sign; "99999999999" gives INT_MAX and " -12ab" gives -12.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileFile::State ProfileFile::Read(std::string& text, std::string* problem) const {
  // Why the file is unusable: words of its own, or the errno of the call that failed.
  const char* why = nullptr;
  int error = 0;
  const auto unusable = [&](const char* reason, int err = 0) {
    why = reason;
    error = err;
    return State::Unusable;
  };
  State state = State::Usable;
  // O_NONBLOCK keeps the open from waiting on a FIFO, which is then rejected as not a regular
  // file.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    state = errno == ENOENT ? State::Missing : unusable(nullptr, errno);
  } else {
    struct stat st {};
    // fstat on the open descriptor checks the same file that is then read.
    if (::fstat(fd, &st) != 0) {
      state = unusable(nullptr, errno);
    } else if (S_ISDIR(st.st_mode)) {
      state = unusable("it is a directory");
    } else if (!S_ISREG(st.st_mode)) {
      state = unusable("it is not a regular file");
    } else if (static_cast<std::size_t>(st.st_size) > kMaxSize) {
      state = unusable("it is larger than 1 MiB");
    } else {
      text.clear();
      char buf[8192];
      for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { state = unusable(nullptr, errno); break; }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // Checked again while reading, since the file may have grown after fstat.
        if (text.size() > kMaxSize) { state = unusable("it is larger than 1 MiB"); break; }
      }
      // A NUL byte means this is not a text file, let alone a profile.
      if (state == State::Usable && text.find('\0') != std::string::npos)
        state = unusable("it holds binary data, not text");
    }
    ::close(fd);
  }
  if (problem) {
    problem->clear();
    // A missing file leaves problem empty, since neither why nor error is set for it.
    if (why) *problem = why;
    else if (error) *problem = std::strerror(error);
  }
  return state;
}

std::string ProfileFile::Problem() const {
  std::string text, problem;
  Read(text, &problem);
  return problem;
}

std::optional<std::string> ProfileFile::GetString(std::string_view section,
                                                  std::string_view entry) const {
  std::string text;
  if (Read(text) != State::Usable) return std::nullopt;
  return IniText(std::move(text)).Get(section, entry);
}

int ProfileFile::GetInt(std::string_view section, std::string_view entry, int defaultValue) const {
  const std::optional<std::string> value = GetString(section, entry);
  return value ? ParseProfileInt(*value) : defaultValue;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view entry,
                              std::string_view value) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string text;
  const State state = Read(text);
  // An unusable file is never overwritten; a missing one starts from empty text.
  if (state == State::Unusable) return false;
  if (state == State::Missing) text.clear();

  IniText ini(std::move(text));
  ini.Set(section, entry, value);

  // A profile reached through a link is rewritten where it really lives.
  fs::path target = path_;
  // canonical needs an existing file, so a missing profile is created at path_ as given.
  if (state == State::Usable) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Its error is not checked; when the folder cannot be made, mkostemp fails and the write returns
  // false.
  fs::create_directories(dir, ec);

  // The temporary file sits in the target's folder so that rename replaces the profile in one step
  // on the same file system.
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Keeps the old file's permission bits; a new profile gets 0644 instead of the 0600 that
  // mkostemp creates files with.
  const mode_t mode = (state == State::Usable && ::stat(target.c_str(), &st) == 0)
                          ? (st.st_mode & 07777)
                          : 0644;
  bool ok = ::fchmod(fd, mode) == 0;
  const std::string& out = ini.text();
  // Loops over partial writes and retries on EINTR; a write of zero bytes counts as failure.
  for (std::size_t done = 0; ok && done < out.size();) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false; else done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename so that the profile's name never points at unwritten data.
  ok = ok && ::fsync(fd) == 0;
  // close runs even after a failed write, because ok is tested after it.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tmpl.c_str(), target.c_str()) == 0;
  // On any failure the temporary file is removed and the profile stays as it was.
  if (!ok) ::unlink(tmpl.c_str());
  return ok;
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view entry, int value) {
  return WriteString(section, entry, std::to_string(value));
}

}  // namespace zal
