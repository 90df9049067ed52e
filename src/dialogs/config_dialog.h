// The main configuration dialog: the device's parameters in user units, their validation,
// and the program's actions (write to the device, read from it, choose the port).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "config/core_services.h"
#include "config/device_parameters.h"
#include "config/parameter_values.h"
#include "dialogs/resource.h"
#include "framework/dialog.h"

namespace zal {

class CMenu;
class CTransferDialog;
enum class TransferKind;
struct ConfigField;

class CConfigDialog : public CDialog {
 public:
  enum { IDD = IDD_ZALCONFIG_DIALOG };

  /// The parameter set and Communication Setup run on `services`, which must outlive
  /// the dialog.
  explicit CConfigDialog(CoreServices& services, CWnd* pParent = nullptr);
  ~CConfigDialog() override;

  /// Device units in m_params to the display members (the fields do not change).
  void ParametersToFields();
  /// Display members to device units in m_params; the firmware revision, m_byAux and the
  /// port index stay as they are.
  void FieldsToParameters();

  CDeviceParameters m_params;  ///< device units; the only thing the transfers see
  // What the fields showed at the last data exchange, in display units.
  int m_nFirmwareRev = 0;
  std::uint32_t m_dwShutdownDelaySec = 0;
  std::uint32_t m_dwTurnOnSettleMs = 0;
  std::uint32_t m_dwTurnOffSettleMs = 0;
  std::uint32_t m_dwShortPressMs = 0;
  std::uint32_t m_dwLongPressMs = 0;
  std::uint32_t m_dwLowBattSettleSec = 0;
  std::uint32_t m_dwBeepTimeSec = 0;
  std::uint32_t m_dwOnTimeLimitMin = 0;
  std::uint32_t m_dwMinOffTimeSec = 0;
  std::uint32_t m_dwBootTimeSec = 0;
  double m_dLowBattVolts = 0.0;
  CIcon m_hIcon;  ///< icon 128

  void OnWrite();
  void OnRead();
  void OnComSetup();
  void OnSysCommand(unsigned nID, long lParam) override;

  // The configuration files of the system menu (config_dialog_files.cpp).
  /// Validates the fields as Write does, then saves them as a [ZAL] file the user names.
  void OnSaveToFile();
  /// Loads a [ZAL] file the user chooses into the fields; nothing is sent.
  void OnOpenFile();
  /// The same, starting in the folder of the current port's backups.
  void OnOpenBackup();
  /// Loads the [ZAL] file at `path`: the values it names go into their fields (Aux into
  /// m_params), the others keep theirs. A file that does not read, or is refused, changes
  /// nothing and is reported in one message; false then.
  bool LoadConfigurationFile(const std::string& path);
  /// When a file is saved, as its comment line records it; the system clock when empty.
  std::function<std::string()> m_timeNow;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;

 private:
  CoreServices& m_services;
  /// The frame of a read or a write: input held off, the progress window made and drawn
  /// before `transfer` runs and gone after it, then one message for the ports that did
  /// not open.
  void RunTransfer(TransferKind kind, const std::function<void(CTransferDialog&)>& transfer);

  // The system menu's file commands (config_dialog_files.cpp).
  void AppendFileCommands(CMenu& menu);
  /// Runs the file command `nID`; false when it is none.
  bool OnFileCommand(unsigned nID);
  /// Shows `device`, a value of field `f`'s parameter, in the field, converted as after a read.
  void ShowParameter(const ConfigField& f, std::uint32_t device);
  /// The folder the file dialogs start in: the last one used in this run.
  std::string m_fileFolder;

  // What the device holds, for the backup before a write (config_dialog_backup.cpp).
  struct KnownValues {
    std::optional<std::string> device;  ///< the device the port named then
    ParameterValues values{};
    std::uint8_t firmware = 0;
  };
  /// Per port index: the values of its device after the last transfer, when that succeeded.
  std::map<int, KnownValues> m_known;
  /// The revision of the last successful transfer of this run.
  std::optional<std::uint8_t> m_firmwareRead;
  /// The device the current port names now.
  std::optional<std::string> CurrentDevice() const;
  /// Records how a transfer of the current port ended: its values are known after a
  /// success, unknown after a failure.
  void NoteTransfer(bool ok);
  /// Saves the current port's known values as a backup made by the program; nothing when
  /// they are not known. Empty, or why no backup could be kept, for the message after the write.
  std::string SaveBackupOfKnownValues();
};

}  // namespace zal
