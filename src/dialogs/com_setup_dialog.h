// Communication Setup: the choice of the serial port, COM1 to COM4, and of the device
// each of these names stands for.
#pragma once

#include <memory>
#include <vector>

#include "config/core_services.h"
#include "dialogs/resource.h"
#include "framework/dialog.h"
#include "config/port_assignments.h"
#include "platform/profile/profile.h"
#include "platform/serial/device_watch.h"
#include "platform/serial/serial_devices.h"

namespace zal {

class CComSetupDialog : public CDialog {
 public:
  enum { IDD = IDD_COM_SETUP };

  /// Shows and changes the port setting and the assignments of `services`, which must
  /// outlive the dialog.
  explicit CComSetupDialog(CoreServices& services, CWnd* pParent = nullptr);
  ~CComSetupDialog() override;

  /// What the list shows for a port index outside 0 to 3, which it does not list: 1, COM2.
  /// Only the dialog's copy changes; OK then stores the index selected at that moment.
  static constexpr int kPortShownForUnlisted = 1;

  int m_nPort = -1;  ///< the selected item, which is the port index; -1 for none
  /// The devices assigned to COM names, the application's at the start; OK makes them the
  /// application's, Cancel drops them.
  PortAssignments m_assignments;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  /// Stores the selected port as the application's port index, and the assignments.
  void OnOK() override;

 private:
  /// Shows the device of the selected COM name, and whether it is present.
  void ShowSelectedDevice();
  /// Lists the serial devices present now, the user's choice among them kept.
  void ListFoundDevices();
  void OnDevicesChanged();
  void OnAssign();
  void OnDefault();
  CComboBox* PortList() const { return static_cast<CComboBox*>(GetDlgItem(IDC_COM_PORT)); }
  CComboBox* FoundList() const { return static_cast<CComboBox*>(GetDlgItem(IDC_FOUND_DEVICES)); }

  CoreServices& m_services;
  std::vector<SerialDevice> m_found;
  /// The profile as it was when the dialog opened: its [Ports] for every selection.
  std::unique_ptr<ProfileFile> m_profile;
  std::unique_ptr<DeviceWatch> m_watch;
};

}  // namespace zal
