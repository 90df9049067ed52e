// The parts of a port's run that concern backups: the one saved before a write, and the
// firmware check of undo.
#include "backup_store.h"
#include "platform/serial/serial_devices.h"
#include "port_run.h"

namespace zalctl {

bool PortRun::SaveBackup(const zal::ParameterValues& before) {
  BackupHeader h;
  h.taken = TimeStampNow();
  h.port = report_.port.name;
  if (report_.port.device) {
    h.device = *report_.port.device;
    if (const zal::SerialDevice* d = zal::FindDeviceFor(zal::FindSerialDevices(), h.device))
      h.stableName = d->byId;
  }
  h.firmware = report_.firmware;
  // The first read's, not a read-back's: that is what the backup holds.
  for (const ShortAnswer& a : report_.shortAnswers)
    if (!a.readBack) h.shortReads[a.parameter] = ShortRead{a.length};

  const BackupStore store(job_.backupDirectory);
  auto saved = store.Save(h.port, h.taken, FormatBackup(h, before));
  if (saved.index() == 0) {
    report_.backupFile = std::get<0>(saved);
    return true;
  }
  report_.problem = "no backup could be saved (" + std::get<1>(saved) +
                    "); nothing was written, since the write could not be undone "
                    "(--no-backup writes without one)";
  return false;
}

bool PortRun::SameFirmwareAsBackup() {
  if (!job_.undoing || job_.force || !job_.undoing->firmware || !report_.firmware ||
      *job_.undoing->firmware == *report_.firmware)
    return true;
  report_.problem = "the backup is of firmware revision " +
                    std::to_string(*job_.undoing->firmware) + ", the device reports " +
                    std::to_string(*report_.firmware) +
                    ", whose values may mean other things; nothing was written (--force "
                    "writes it anyway)";
  return false;
}

}  // namespace zalctl
