// The parts of a port's run that concern backups: the one saved before a write, and the
// firmware check of undo.
#include "config/backups/backup_store.h"
#include "config/backups/device_identity.h"
#include "port_run.h"

namespace zalctl {

bool PortRun::SaveBackup(const zal::ParameterValues& before) {
  zal::BackupHeader h = zal::NewBackupHeader("zalctl", report_.port.name, report_.port.device);
  // Unknown when the revision could not be read: the backup says so, and undo asks --force.
  h.firmware = report_.firmware;
  if (job_.undoing) h.beforeUndoOf = job_.undoFile;
  // The first read's, not a read-back's: that is what the backup holds.
  for (const ShortAnswer& a : report_.shortAnswers)
    if (!a.readBack) h.shortReads[a.parameter] = zal::ShortRead{a.length};

  const zal::SavedBackup saved = zal::BackupStore(job_.backups.value()).Save(h, before);
  for (const std::string& w : saved.warnings) report_.notes.push_back("backup: " + w);
  // A backup that is there is named, whether or not the write may rely on it.
  report_.backupFile = saved.path;
  if (!saved.problem) return true;
  const std::string& why = saved.problem->words;
  report_.problem = zal::Error{
      saved.problem->kind, (saved.path.empty() ? "no backup could be saved (" + why + ")" : why) +
                               "; nothing was written, since the write could not be undone "
                               "(--no-backup writes without one)"};
  return false;
}

bool PortRun::SameFirmwareAsBackup() {
  if (!job_.undoing || job_.options.force) return true;
  const std::optional<std::uint8_t> backup = job_.undoing->firmware;
  if (!report_.firmware) {
    report_.problem = RunFailed(
        "the device's firmware revision could not be read, so it cannot be held to "
        "the backup's (" +
        (backup ? "revision " + std::to_string(*backup) : std::string("unknown")) +
        "); nothing was written (--force writes it anyway)");
    return false;
  }
  if (!backup || *backup == *report_.firmware) return true;
  report_.problem = zal::BadInput("the backup is of firmware revision " + std::to_string(*backup) +
                                  ", the device reports " + std::to_string(*report_.firmware) +
                                  ", whose values may mean other things; nothing was written "
                                  "(--force writes it anyway)");
  return false;
}

}  // namespace zalctl
