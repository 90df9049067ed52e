#include "config/backups/backup_store.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/files/backup_folder.h"
#include "platform/system/text.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

constexpr std::string_view kExtension = ".ini";
// Windows has no folder named COM3 (nor CON, AUX, LPT1, ...): every folder begins alike.
constexpr std::string_view kFolderPrefix = "port-";
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
// The other names tried when a time's name is taken: "-2" to "-9".
constexpr int kNameTries = 9;

bool Digits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); });
}

// "2026-12-17T14:50:03.123456Z" -> "20261217T145003.123456Z": no ':' (Windows has none
// in names), and still sorting as the time does.
std::string Stem(const std::string& taken) {
  std::string stem;
  for (char c : taken)
    if (c != '-' && c != ':') stem += c;
  return stem;
}

std::vector<std::string> NamesFor(const std::string& taken) {
  std::vector<std::string> names = {Stem(taken) + std::string(kExtension)};
  for (int n = 2; n <= kNameTries; ++n)
    names.push_back(Stem(taken) + "-" + std::to_string(n) + std::string(kExtension));
  return names;
}

// A temporary file of a save that did not finish: "." and a backup's name and ".XXXXXX".
bool IsTemporaryName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return name.starts_with('.') && dot != std::string::npos && dot > 1 && name.size() - dot == 7 &&
         IsBackupName(name.substr(1, dot - 1));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FolderName(const std::string& identity) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string folder(kFolderPrefix);
  for (unsigned char c : identity) {
    if (std::isalnum(c) || c == '.' || c == '-') {
      folder += static_cast<char>(c);
    } else {
      folder += '%';
      folder += kHex[c >> 4];
      folder += kHex[c & 15];
    }
  }
  return folder;
}

// The identity a folder is named after: FolderName taken back.
std::string Decoded(std::string folder) {
  folder.erase(0, kFolderPrefix.size());
  std::string out;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const int high = i + 2 < folder.size() ? HexDigit(folder[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(folder[i + 2]) : -1;
    if (folder[i] == '%' && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += folder[i];
    }
  }
  return out;
}

StoredBackup Load(const BackupFolder& folder, const std::string& name) {
  StoredBackup b;
  b.path = folder.PathOf(name);
  Result<std::string> read = folder.Read(name, kMaxBackupBytes);
  if (!read.ok()) {
    b.problem = read.error();
    return b;
  }
  b.text = std::move(read).value();
  if (b.text.size() > kMaxBackupBytes) {
    b.text.clear();
    b.problem = BadInput(Worded(N_("larger than 1 MiB, not a backup")));
    return b;
  }
  b.header = ReadBackupHeader(b.text);
  b.ours = IsBackupName(name) && !b.header.maker.empty();
  auto parsed = ParseBackup(b.text, b.path);
  if (!parsed.ok())
    b.problem = parsed.error();
  else if (b.header.maker.empty())
    b.problem = BadInput(
        Worded(N_("not a backup that zalctl made (its first line does not say so)")));
  else if (!b.ours)
    b.problem = BadInput(Worded(N_("not named as zalctl names its backups")));
  else if (!parsed.value().header.complete)
    b.problem = BadInput(Worded(
        N_("incomplete: its end line, which counts its values, is missing (cut short?)")));
  return b;
}

// Ours by the sequence each save gives the next, then by time: a clock that ran ahead or
// was set back leaves the order of the saves as it was. Then the others, by name.
bool Newer(const StoredBackup& a, const StoredBackup& b) {
  if (a.ours != b.ours) return a.ours;
  if (!a.ours) return a.path < b.path;
  return std::tie(a.header.sequence, a.header.taken) > std::tie(b.header.sequence, b.header.taken);
}

// The folder's backups and the other files beside them that look like one (its *.ini
// files and ours); hidden files (temporary ones) left out.
Result<std::vector<StoredBackup>> LoadAll(const BackupFolder& folder) {
  auto names = folder.Names();
  if (!names.ok()) return names.error();
  std::vector<StoredBackup> backups;
  for (const std::string& name : names.value())
    if (!name.starts_with('.') && name.ends_with(kExtension)) backups.push_back(Load(folder, name));
  std::ranges::sort(backups, Newer);
  return backups;
}

}  // namespace

bool IsBackupName(const std::string& name) {
  // 20261217T145003.123456Z[-N].ini
  if (!name.ends_with(kExtension)) return false;
  const std::string_view s = std::string_view(name).substr(0, name.size() - kExtension.size());
  if (s.size() < 23 || !Digits(s.substr(0, 8)) || s[8] != 'T' || !Digits(s.substr(9, 6)) ||
      s[15] != '.' || !Digits(s.substr(16, 6)) || s[22] != 'Z')
    return false;
  return s.size() == 23 || (s[23] == '-' && Digits(s.substr(24)));
}

std::string BackupStore::PortFolder(const std::string& identity) const {
  return directory_ + kSeparator + FolderName(identity);
}

SavedBackup BackupStore::Save(BackupHeader header, const ParameterValues& values) const {
  SavedBackup result;
  auto opened = BackupFolder::Open(directory_, FolderName(header.identity), true);
  if (!opened.ok()) {
    result.problem = opened.error();
    return result;
  }
  const BackupFolder& folder = opened.value();
  auto loaded = LoadAll(folder);
  if (!loaded.ok()) {
    result.problem = loaded.error();
    return result;
  }
  std::vector<StoredBackup>& old = loaded.value();
  header.sequence = 1;
  for (const StoredBackup& b : old)
    if (b.ours) header.sequence = std::max(header.sequence, b.header.sequence + 1);
  // A file for Notepad on Windows, as every file zalctl makes for its user.
  const std::string text = zal::WithSystemLineEnds(FormatBackup(header, values));

  const Result<SavedFile> save = folder.SaveDurably(NamesFor(header.taken), text);
  if (!save.ok()) {
    result.problem = save.error();
    return result;
  }
  const SavedFile& saved = save.value();
  result.path = folder.PathOf(saved.name);
  if (saved.leftBehind) result.warnings.push_back(saved.leftBehind->words);
  if (saved.notDurable) {
    result.problem =
        Error{saved.notDurable->kind,
              Worded(N_("the backup %1 is saved, but %2, so it may not survive a crash"),
                     {result.path, saved.notDurable->words})};
    return result;
  }
  // What a write relies on is what the disk gives back, not what was meant to go there.
  const Result<std::string> readBack = folder.Read(saved.name, kMaxBackupBytes);
  const Result<void> sound = !readBack.ok() ? Result<void>(readBack.error())
                                            : CheckReadBack(readBack.value(), text, header, values);
  if (!sound.ok()) {
    result.problem = Error{sound.error().kind,
                           Worded(N_("the backup %1 does not read back as written (%2)"),
                                  {result.path, sound.error().words})};
    return result;
  }

  // Only now that the new one is on disk do the oldest go: of ours, by what they record,
  // the new one counted first whatever its time says.
  std::size_t kept = 1;
  for (const StoredBackup& b : old) {
    if (!b.ours || ++kept <= kBackupsPerDevice) continue;
    const std::string name = b.path.substr(folder.path().size() + 1);
    if (const Result<void> removed = folder.Remove(name); !removed.ok())
      result.warnings.push_back(Worded(N_("an old backup stays: %1"), {removed.error().words}));
  }
  // The temporary files of saves that were cut off are nobody's backup.
  if (!saved.leftBehind)
    if (auto names = folder.Names(); names.ok())
      for (const std::string& name : names.value())
        if (IsTemporaryName(name))
          if (const Result<void> removed = folder.Remove(name); !removed.ok())
            result.warnings.push_back(
                Worded(N_("a temporary file stays: %1"), {removed.error().words}));
  return result;
}

std::vector<DeviceBackups> BackupStore::List() const {
  std::vector<DeviceBackups> devices;
  auto base = BackupFolder::Open(directory_, ".", false);
  if (!base.ok()) return devices;
  auto names = base.value().Names();
  if (!names.ok()) return devices;
  for (const std::string& name : names.value()) {
    if (!name.starts_with(kFolderPrefix)) continue;
    DeviceBackups d;
    d.identity = Decoded(name);
    auto folder = BackupFolder::Open(directory_, name, false);
    if (!folder.ok()) {
      d.problem = folder.error();
    } else {
      auto loaded = LoadAll(folder.value());
      if (!loaded.ok())
        d.problem = loaded.error();
      else
        d.backups = std::move(loaded).value();
      if (!d.problem && d.backups.empty()) continue;
    }
    devices.push_back(std::move(d));
  }
  std::ranges::sort(devices, {}, &DeviceBackups::identity);
  return devices;
}

Result<StoredBackup> BackupStore::Newest(const std::string& identity) const {
  // A folder that is not there is no backup yet, not a fault: its error is NotFound.
  auto folder = BackupFolder::Open(directory_, FolderName(identity), false);
  if (!folder.ok()) return folder.error();
  auto loaded = LoadAll(folder.value());
  if (!loaded.ok()) return loaded.error();
  for (StoredBackup& b : loaded.value())
    if (b.ours && b.header.beforeUndoOf.empty()) return std::move(b);
  return Error{Error::Kind::NotFound, Worded(N_("no backup in %1"), {folder.value().path()})};
}

}  // namespace zal
