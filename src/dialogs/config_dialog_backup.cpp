// A way back from the program's writes: what the device held, known after a successful
// read or write of its port in this run, saved as a backup in zalctl's store before the
// next write, filed by the device's identity as zalctl files its own, so that `zalctl
// backups` lists it and `zalctl -p DEVICE undo` puts it back. The write sends what it
// always sends: a backup that cannot be kept is said after it, and does not stop it.
#include "config/backups/backup_store.h"
#include "config/backups/device_identity.h"
#include "dialogs/config_dialog.h"
#include "framework/translation.h"
#include "platform/files/backup_location.h"
#include "platform/profile/profile.h"
#include "platform/serial/port_names.h"

namespace zal {

std::optional<std::string> CConfigDialog::CurrentDevice() const {
  // The device the program's exchanges resolve the name to, as Communication Setup shows it.
  const std::string& profilePath = m_services.profilePath;
  const ProfileFile profile(profilePath);
  return m_services.portAssignments.Resolve(PortName(m_services.portSetting.m_nPort),
                                            profilePath.empty() ? nullptr : &profile);
}

void CConfigDialog::NoteTransfer(bool ok) {
  const int port = m_services.portSetting.m_nPort;
  if (!ok) {
    m_known.erase(port);
    return;
  }
  m_known[port] = KnownValues{CurrentDevice(), ValuesOf(m_params), m_params.m_byFirmwareRev};
  m_firmwareRead = m_params.m_byFirmwareRev;
}

std::string CConfigDialog::SaveBackupOfKnownValues() {
  const int port = m_services.portSetting.m_nPort;
  const auto known = m_known.find(port);
  const std::optional<std::string> device = CurrentDevice();
  // Values of another device than the one the port names now are no backup of it.
  if (known == m_known.end() || known->second.device != device) return {};

  const std::string portName = PortName(port);
  const auto notKept = [&portName](const std::string& problem) {
    return TrFormat(
        "No backup of what the controller on %1 held before this write could be "
        "kept: %2.\nThe write went ahead; to go back, write the old values yourself.",
        {portName, problem});
  };
  const Result<std::string> location = BackupDirectory();
  if (!location.ok()) return notKept(location.error().words);

  BackupHeader header = NewBackupHeader(kBackupMakers[1], portName, device);
  header.firmware = known->second.firmware;
  const SavedBackup saved = BackupStore(location.value()).Save(header, known->second.values);
  if (!saved.problem) return {};
  return notKept(saved.problem->words);
}

}  // namespace zal
