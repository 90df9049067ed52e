// The main dialog's configuration files: "Save to File...", "Open File..." and "Open
// Backup..." of its system menu, beside "About ZalConfig...". The files are the core's
// [ZAL] text, so that zalctl and the collection take them as they are.
#include <algorithm>
#include <filesystem>

#include "config/backups/backup_store.h"
#include "config/backups/device_identity.h"
#include "config/config_text.h"
#include "config/saved_configuration.h"
#include "dialogs/config_dialog.h"
#include "dialogs/config_fields.h"
#include "framework/data_exchange.h"
#include "framework/ddx.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/translation.h"
#include "framework/wnd.h"
#include "platform/files/backup_location.h"
#include "platform/profile/profile_file_io.h"
#include "platform/serial/port_names.h"
#include "platform/system/text.h"

namespace zal {
namespace {

// Marked for the translation catalogue; it is translated with Tr when each file dialog is made.
constexpr const char* kFilterName = N_("ZAL configuration (*.ini)");
constexpr const char* kFilterPattern = "*.ini";
constexpr const char* kExtension = "ini";
constexpr const char* kProgram = "ZalConfig";
/// A configuration file is a few hundred bytes; anything beyond this is something else.
constexpr std::size_t kMaxFileBytes = 1 << 20;

}  // namespace

// Adds a separator and then the three file entries, whose IDs OnFileCommand recognises.
void CConfigDialog::AppendFileCommands(CMenu& menu) {
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, IDM_SAVE_TO_FILE, LoadResString(IDS_SAVE_TO_FILE));
  menu.AppendMenu(MF_STRING, IDM_OPEN_FILE, LoadResString(IDS_OPEN_FILE));
  menu.AppendMenu(MF_STRING, IDM_OPEN_BACKUP, LoadResString(IDS_OPEN_BACKUP));
}

// Returning false lets the caller pass other system commands on.
bool CConfigDialog::OnFileCommand(unsigned nID) {
  switch (nID) {
    case IDM_SAVE_TO_FILE: OnSaveToFile(); return true;
    case IDM_OPEN_FILE: OnOpenFile(); return true;
    case IDM_OPEN_BACKUP: OnOpenBackup(); return true;
    default: return false;
  }
}

void CConfigDialog::OnSaveToFile() {
  // Validated as Write validates: a refused entry has its prompt and the focus, and
  // nothing is saved.
  if (!UpdateData(true)) return;
  // Fills m_params with device units after validation, because the file is written from m_params,
  // not from the fields.
  FieldsToParameters();

  CFileDialog dlg(false, kExtension, Tr(kFilterName), kFilterPattern, this);
  dlg.m_initialDir = m_fileFolder;
  if (dlg.DoModal() != IDOK) return;
  const std::string& path = dlg.GetPathName();
  // The folder is remembered only after OK, so the next Save or Open dialog starts there.
  m_fileFolder = dlg.GetFolderPath();

  SavedConfigurationNotes notes;
  notes.maker = kProgram;
  // An empty m_timeNow falls back to the system clock.
  notes.saved = m_timeNow ? m_timeNow() : TimeStampNow();
  // This is set only after a successful transfer in this run, so it can be empty.
  notes.firmware = m_firmwareRead;
  const std::string text = WithSystemLineEnds(FormatSavedConfiguration(ValuesOf(m_params), notes));

  std::error_code ec;
  // Checked before writing so the message can say that an existing file is unchanged. The
  // error_code overloads do not throw; a failed check counts as false.
  const bool exists = std::filesystem::is_regular_file(path, ec);
  std::string problem = Tr("it is a folder");
  // For a folder, nothing is written, and the problem stays "it is a folder".
  if (!std::filesystem::is_directory(path, ec)) {
    const Result<void> saved = ReplaceProfileFile(path, text, exists);
    // A successful save shows no message.
    if (saved.ok()) return;
    problem = saved.error().words;
  }
  AfxMessageBox(exists ? TrFormat("The configuration could not be saved to %1: %2.\nThe file there "
                                  "is as it was. Choose a folder you may write to and save again.",
                                  {path, problem})
                       : TrFormat("The configuration could not be saved to %1: %2.\nChoose a "
                                  "folder you may write to and save again.",
                                  {path, problem}));
}

void CConfigDialog::OnOpenFile() {
  CFileDialog dlg(true, kExtension, Tr(kFilterName), kFilterPattern, this);
  dlg.m_initialDir = m_fileFolder;
  if (dlg.DoModal() != IDOK) return;
  m_fileFolder = dlg.GetFolderPath();
  // The result is ignored because LoadConfigurationFile reports its own failures.
  LoadConfigurationFile(dlg.GetPathName());
}

void CConfigDialog::OnOpenBackup() {
  const std::string port = PortName(m_services.portSetting.m_nPort);
  const Result<std::string> location = BackupDirectory();
  if (!location.ok()) {
    AfxMessageBox(TrFormat("The backups cannot be found: %1.", {location.error().words}));
    return;
  }
  // The folder comes from the port name and the device it resolves to now, matching how backups
  // are filed before a write.
  const std::string folder =
      BackupStore(location.value()).PortFolder(DeviceIdentity(port, CurrentDevice()));
  std::error_code ec;
  // Without the folder, no dialog opens; the message explains when backups are kept.
  if (!std::filesystem::is_directory(folder, ec)) {
    AfxMessageBox(
        TrFormat("There are no backups of the controller on %1 yet (%2).\nA backup is "
                 "kept before each write to a controller whose values were read or "
                 "written in the same run.",
                 {port, folder}));
    return;
  }
  CFileDialog dlg(true, kExtension, Tr(kFilterName), kFilterPattern, this);
  dlg.m_initialDir = folder;
  // m_fileFolder is not updated here, so Open File and Save keep their own last folder.
  dlg.m_newestFirst = true;
  if (dlg.DoModal() != IDOK) return;
  LoadConfigurationFile(dlg.GetPathName());
}

bool CConfigDialog::LoadConfigurationFile(const std::string& path) {
  // Reading stops at kMaxFileBytes (1 MiB). A missing file gets its own wording instead of the
  // system's.
  const Result<std::string> text = ReadProfileBytes(path, kMaxFileBytes);
  if (!text.ok()) {
    const bool missing = text.error().kind == Error::Kind::NotFound;
    AfxMessageBox(TrFormat("The configuration in %1 could not be read: %2.",
                           {path, missing ? Tr("there is no such file") : text.error().words}));
    return false;
  }
  // A parse error leaves every field untouched, because nothing has been shown yet.
  const auto parsed = ParseConfigText(text.value(), path, &Tr);
  if (!parsed.ok()) {
    AfxMessageBox(TrFormat("%1\nNo field was changed.", {parsed.error().words}));
    return false;
  }
  const ConfigText& file = parsed.value();

  // Only rows that the file names are shown; the other fields keep their current values.
  for (const ConfigField& f : kConfigFields)
    if (const auto& value = file.values[f.row]) ShowParameter(f, *value);
  // Aux has no field: it travels in the parameter set to the next write.
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    // A row that no field uses is written straight into m_params.
    const bool hasField = std::any_of(kConfigFields.begin(), kConfigFields.end(),
                                      [i](const ConfigField& f) { return f.row == i; });
    if (!hasField && file.values[i]) Parameters()[i].set(m_params, *file.values[i]);
  }

  // This warns only when both the file and this run's transfer have a revision and the two differ.
  // The values are loaded anyway.
  if (file.firmwareRev && m_firmwareRead && *file.firmwareRev != *m_firmwareRead)
    AfxMessageBox(
        TrFormat("%1 records firmware revision %2, but the controller read in this run "
                 "has revision %3. Its values are loaded; check that they mean the same "
                 "on this revision before you write them.",
                 {path, std::to_string(*file.firmwareRev), std::to_string(*m_firmwareRead)}));
  return true;
}

void CConfigDialog::ShowParameter(const ConfigField& f, std::uint32_t device) {
  // The exchange is not a save, so it runs from member to control without validating.
  CDataExchange dx(this, false);
  if (f.dwMember) {
    this->*f.dwMember = ToShown(device, f.Unit());
    DDX_Text(&dx, f.nIDC, this->*f.dwMember);
  } else {
    // For example, a threshold kept in tenths of a volt, such as 115, is shown as 11.5.
    this->*f.dMember = ToShownFraction(device, f.Unit());
    DDX_Text(&dx, f.nIDC, this->*f.dMember);
  }
}

}  // namespace zal
