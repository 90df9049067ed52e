#include "undo_command.h"

#include "backup_store.h"
#include "write_cut_off.h"

namespace zalctl {

std::variant<std::string, InputError> UndoFile(const std::string& file, const std::string& port,
                                               const std::string& backupDirectory) {
  if (!file.empty()) return file;
  if (auto newest = BackupStore(backupDirectory).Newest(port)) return *newest;
  return InputError{"there is no backup of " + port + " in " + backupDirectory +
                    " (zalctl backups lists the backups there are; undo FILE puts back "
                    "another)"};
}

std::variant<UndoPlan, InputError> PlanUndo(const std::string& file, const std::string& text,
                                            const std::vector<std::string>& named) {
  auto parsed = ParseBackup(text, file);
  if (auto* e = std::get_if<zal::TextError>(&parsed)) return *e;
  UndoPlan plan;
  plan.file = file;
  plan.backup = std::get<Backup>(parsed);
  plan.values = plan.backup.values;
  std::array<bool, zal::kParameterCount> isNamed{};
  for (const std::string& n : named) {
    const zal::ParameterInfo* p = zal::FindParameter(n);
    if (!p) return InputError{"undo: " + Shown(n) + " is no parameter"};
    const std::size_t i = IndexOf(*p);
    if (!plan.backup.header.shortReads[i])
      return InputError{"undo: the backup read " + std::string(p->key) +
                        " from a whole answer; name only values that it marks as read short"};
    isNamed[i] = true;
  }
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const auto& s = plan.backup.header.shortReads[i];
    if (!s || isNamed[i] || !plan.values.values[i]) continue;
    const zal::ParameterInfo& p = zal::Parameters()[i];
    plan.values.values[i].reset();
    plan.notes.push_back(std::string(p.key) + ": the backup read it from an answer of " +
                         std::to_string(s->length) + " of its " + std::to_string(p.width) +
                         " bytes, so it stays as the device has it (name it to write it: "
                         "zalctl undo " + ShellWord(file) + " " + std::string(p.key) + ")");
  }
  return plan;
}

std::string UndoHeadline(const UndoPlan& plan) {
  const BackupHeader& h = plan.backup.header;
  std::string line = "undo: putting back " + plan.file;
  std::string about;
  if (!h.port.empty()) about += "port " + h.port;
  if (!h.taken.empty()) about += (about.empty() ? "" : ", ") + std::string("taken ") + h.taken;
  if (h.firmware)
    about += (about.empty() ? "" : ", ") + std::string("firmware revision ") + std::to_string(*h.firmware);
  return line + (about.empty() ? " (not a backup of zalctl's: no port, time or firmware recorded)"
                               : " (" + about + ")");
}

}  // namespace zalctl
