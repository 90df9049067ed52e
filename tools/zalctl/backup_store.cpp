/*
 * Keeps backups on disk in one folder per port under directory_, each file named after the time it
 * was taken, so that names sort as the times do. Save escapes the port into a folder name, writes
 * through SaveFileDurably, and then removes the oldest files beyond kBackupsPerPort. List and
 * Newest read the same folders back through Files, which sorts newest first. List recovers each
 * port name with Decoded.
 */
#include "backup_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zalctl {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kExtension = ".ini";

// Building paths from u8string makes the bytes count as UTF-8, not as the native narrow encoding.
fs::path Utf8Path(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::string Utf8Name(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// "2026-12-17T14:50:03.123456Z" -> "20261217T145003.123456Z.ini": no ':' (Windows has none
// in names), and still sorting as the time does.
std::string FileName(const std::string& taken) {
  std::string name;
  for (char c : taken)
    if (c != '-' && c != ':') name += c;
  return name + std::string(kExtension);
}

int HexDigit(char c) {
  // Only uppercase hex digits are recognised, the case PortFolder writes.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Windows has no folder named COM3 (nor CON, AUX, LPT1, ...): every folder begins alike.
constexpr std::string_view kFolderPrefix = "port-";

// The port a folder is named after: PortFolder's prefix and %XX taken back.
std::string Decoded(std::string folder) {
  if (folder.starts_with(kFolderPrefix)) folder.erase(0, kFolderPrefix.size());
  std::string out;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    // A '%' needs two more characters; one too close to the end is copied as it is.
    const int high = i + 2 < folder.size() ? HexDigit(folder[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(folder[i + 2]) : -1;
    if (folder[i] == '%' && low >= 0) {
      // "%2F" gives '/', so "port-%2Fdev%2Ftty" decodes to "/dev/tty".
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += folder[i];
    }
  }
  return out;
}

StoredBackup Load(const fs::path& file) {
  StoredBackup b;
  b.path = Utf8Name(file);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // True when the file cannot be opened or read; such a backup is still listed, with its problem.
  if (!in) {
    b.problem = "cannot be read";
    return b;
  }
  auto parsed = ParseBackup(text.str(), b.path);
  // A file that does not parse keeps its path and the parse message, with an empty header.
  if (auto* e = std::get_if<zal::TextError>(&parsed)) b.problem = e->message;
  else b.header = std::get<Backup>(parsed).header;
  return b;
}

}  // namespace

std::string BackupStore::PortFolder(const std::string& port) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string folder(kFolderPrefix);
  for (unsigned char c : port) {
    // Letters, digits, '.' and '-' pass as they are; every other byte, '%' included, becomes %XX,
    // so Decoded can undo it exactly.
    if (std::isalnum(c) || c == '.' || c == '-') {
      folder += static_cast<char>(c);
    } else {
      folder += '%';
      folder += kHex[c >> 4];
      folder += kHex[c & 15];
    }
  }
  // Returned as a full path under directory_.
  return Utf8Name(Utf8Path(directory_) / Utf8Path(folder));
}

std::vector<std::string> BackupStore::Files(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  // An error opening or advancing the iterator ends the listing quietly, keeping what was found so
  // far.
  for (fs::directory_iterator it(Utf8Path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8Name(it->path().filename());
    // Names starting with '.' are skipped, which leaves out the temporary files SaveFileDurably
    // writes.
    if (name.ends_with(kExtension) && !name.starts_with('.') && it->is_regular_file(ec))
      names.push_back(name);
  }
  // Descending order puts the newest time-stamped name first.
  std::ranges::sort(names, std::greater<>());
  return names;
}

std::variant<std::string, std::string> BackupStore::Save(const std::string& port,
                                                         const std::string& taken,
                                                         const std::string& text) const {
  const std::string folder = PortFolder(port);
  const std::string name = FileName(taken);
  std::error_code created;
  // create_directories reports no error when the folder already exists.
  fs::create_directories(Utf8Path(folder), created);
  if (created)
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  "cannot create " + folder + ": " + created.message());
  // SaveFileDurably returns an empty string on success and a message otherwise.
  if (std::string problem = SaveFileDurably(folder, name, text); !problem.empty())
    return std::variant<std::string, std::string>(std::in_place_index<1>, problem);
  // Only now that the new one is on disk do the oldest go.
  const std::vector<std::string> files = Files(folder);
  std::error_code ec;
  // Every name after the first kBackupsPerPort, which are the oldest, is removed; a failed removal
  // is ignored.
  for (std::size_t i = kBackupsPerPort; i < files.size(); ++i)
    fs::remove(Utf8Path(folder) / Utf8Path(files[i]), ec);
  // Both alternatives are strings, so the index tells them apart: 0 is the new file's path, 1 an
  // error.
  return std::variant<std::string, std::string>(std::in_place_index<0>,
                                                Utf8Name(Utf8Path(folder) / Utf8Path(name)));
}

std::vector<PortBackups> BackupStore::List() const {
  std::vector<PortBackups> ports;
  std::error_code ec;
  for (fs::directory_iterator it(Utf8Path(directory_), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    PortBackups p;
    p.port = Decoded(Utf8Name(it->path().filename()));
    for (const std::string& name : Files(Utf8Name(it->path())))
      p.backups.push_back(Load(it->path() / Utf8Path(name)));
    // Folders with no backup files are left out.
    if (!p.backups.empty()) ports.push_back(std::move(p));
  }
  // Sorted by the decoded port name.
  std::ranges::sort(ports, {}, &PortBackups::port);
  return ports;
}

std::optional<std::string> BackupStore::Newest(const std::string& port) const {
  const std::string folder = PortFolder(port);
  const std::vector<std::string> files = Files(folder);
  // A missing folder or an empty one gives nullopt.
  if (files.empty()) return std::nullopt;
  return Utf8Name(Utf8Path(folder) / Utf8Path(files.front()));
}

}  // namespace zalctl
