/*
 * Decides what zalctl undo writes. UndoFile picks the backup: the file given, or else the store's
 * newest for the device. The caller then passes its text to PlanUndo, which parses it and holds
 * its header to the device through Refusal. PlanUndo also drops the values read from short answers
 * unless they are named. UndoHeadline describes the chosen backup before anything is sent.
 */
#include "undo_command.h"

#include "config/backups/backup_store.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

// Why `b` read from `file` may not go to the device of `checks`, one reason at a time
// (BadInput); none when it may.
std::optional<zal::Error> Refusal(const std::string& file, const zal::BackupHeader& h,
                                  const UndoChecks& checks) {
  const std::string shown = zal::ControlsEscaped(file);
  // Checked first: without the maker line, the other header fields give nothing to go by.
  if (h.maker.empty())
    return zal::BadInput(
        shown +
        " is not a backup that zalctl made (its first line does not say so), so "
        "nothing tells which device and firmware its values are for and whether it is "
        "whole; zalctl write puts a configuration file on a device");
  if (!h.complete)
    return zal::BadInput(shown +
                         " is incomplete: its end line, which counts its values, is missing (cut "
                         "short?)");
  // Either case refuses: a revision recorded as unreadable, or no revision recorded at all.
  if (h.firmwareUnknown || !h.firmware)
    return zal::BadInput(shown +
                         " records that the firmware revision could not be read when it was taken, "
                         "so its values cannot be held to the device's revision");
  if (h.identity.empty()) return zal::BadInput(shown + " records no device");
  // Compared exactly, as text, with the identity read from the port.
  if (h.identity != checks.identity)
    return zal::BadInput(shown + " is a backup of " + zal::ControlsEscaped(h.identity) + ", and " +
                         zal::ControlsEscaped(checks.port) + " is " +
                         zal::ControlsEscaped(checks.identity) + ", another device");
  return std::nullopt;
}

}  // namespace

zal::Result<UndoSource> UndoFile(const std::string& file, const std::string& port,
                                 const std::string& identity, const std::string& backupDirectory) {
  // A given file wins; its text stays empty so that the caller reads the file itself.
  if (!file.empty()) return UndoSource{file, std::nullopt};
  const zal::Result<zal::StoredBackup> newest = zal::BackupStore(backupDirectory).Newest(identity);
  if (newest.ok()) return UndoSource{newest.value().path, newest.value().text};
  // Only NotFound means there is no backup; any other failure of the store is reported as Io,
  // carrying the store's words.
  if (newest.error().kind != zal::Error::Kind::NotFound)
    return zal::Error{zal::Error::Kind::Io, "the backups of " + zal::ControlsEscaped(port) +
                                                " cannot be read: " + newest.error().words};
  return zal::Error{zal::Error::Kind::NotFound,
                    "there is no backup of " + zal::ControlsEscaped(port) + " in " +
                        backupDirectory +
                        " (zalctl backups lists the backups there are; undo FILE puts back "
                        "another)"};
}

zal::Result<UndoPlan> PlanUndo(const std::string& file, const std::string& text,
                               const std::vector<std::string>& named, const UndoChecks& checks) {
  auto parsed = zal::ParseBackup(text, file);
  if (!parsed.ok()) return parsed.error();
  UndoPlan plan;
  plan.file = file;
  plan.backup = parsed.value();
  plan.values = plan.backup.values;
  // With --force a refusal becomes a note and planning goes on; without it, the undo stops here
  // and nothing is planned.
  if (const std::optional<zal::Error> refusal = Refusal(file, plan.backup.header, checks)) {
    if (!checks.force)
      return zal::BadInput("undo: " + refusal->words +
                           "; nothing was sent (--force puts it back anyway)");
    plan.notes.push_back("--force: " + refusal->words);
  }
  std::array<bool, zal::kParameterCount> isNamed{};
  for (const std::string& n : named) {
    const zal::ParameterInfo* p = zal::FindParameter(n);
    if (!p) return zal::BadInput("undo: " + Shown(n) + " is no parameter");
    const std::size_t i = IndexOf(*p);
    // A name is accepted only for a value that the header marks as read short. Naming a value read
    // whole, or a name that is no parameter, refuses the whole undo.
    if (!plan.backup.header.shortReads[i])
      return zal::BadInput("undo: the backup read " + std::string(p->key) +
                           " from a whole answer; name only values that it marks as read short");
    isNamed[i] = true;
  }
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const auto& s = plan.backup.header.shortReads[i];
    // Skips values read whole, values named, and values the backup does not have.
    if (!s || isNamed[i] || !plan.values.values[i]) continue;
    const zal::ParameterInfo& p = zal::Parameters()[i];
    // Resetting leaves the value out of what is written. For a 4-byte parameter that the backup
    // read from a 2-byte answer, the note says "an answer of 2 of its 4 bytes".
    plan.values.values[i].reset();
    plan.notes.push_back(std::string(p.key) + ": the backup read it from an answer of " +
                         std::to_string(s->length) + " of its " + std::to_string(p.width) +
                         " bytes, so it stays as the device has it (name it to write it: "
                         "zalctl undo " +
                         ShellWord(file) + " " + std::string(p.key) + ")");
  }
  return plan;
}

std::string UndoHeadline(const UndoPlan& plan) {
  const zal::BackupHeader& h = plan.backup.header;
  std::string line = "undo: putting back " + zal::ControlsEscaped(plan.file);
  std::string about;
  const auto add = [&about](const std::string& part) {
    about += (about.empty() ? "" : ", ") + part;
  };
  // Each part is added only when the header records it, joined by commas; a header with none of
  // them gets the not-zalctl's wording.
  if (!h.port.empty()) add("port " + zal::ControlsEscaped(h.port));
  if (!h.taken.empty()) add("taken " + zal::ControlsEscaped(h.taken));
  // A known revision is shown in preference to the unknown flag.
  if (h.firmware)
    add("firmware revision " + std::to_string(*h.firmware));
  else if (h.firmwareUnknown)
    add("firmware revision unknown");
  if (!h.beforeUndoOf.empty()) add("before an undo of " + zal::ControlsEscaped(h.beforeUndoOf));
  return line + (about.empty() ? " (not a backup of zalctl's: no port, time or firmware recorded)"
                               : " (" + about + ")");
}

}  // namespace zalctl
