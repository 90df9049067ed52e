#include "dialogs/com_setup_dialog.h"

#include "config/port_setting.h"
#include "config/ports_section.h"
#include "dialogs/templates.h"
#include "framework/ddx.h"
#include "framework/translation.h"
#include "platform/serial/port_names.h"
#include "platform/profile/profile.h"

namespace zal {

CComSetupDialog::CComSetupDialog(CoreServices& services, CWnd* pParent)
    : CDialog(ComSetupTemplate(), pParent), m_services(services) {
  OnSelChange(IDC_COM_PORT, [this] { ShowSelectedDevice(); });
  OnCommandId(IDC_ASSIGN, [this] { OnAssign(); });
  OnCommandId(IDC_DEFAULT, [this] { OnDefault(); });
}

CComSetupDialog::~CComSetupDialog() = default;

void CComSetupDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_COM_PORT, m_nPort);
}

bool CComSetupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Looked up here, in the language in use, and not kept in the template made once per run.
  GetDlgItem(IDC_DEFAULT)
      ->SetAccessibleDescription(TrFormat(
          "The selected COM name stands for its default device again, %1 to %2 for COM1 to COM4",
          {SystemPortDevice(0), SystemPortDevice(3)}));
  m_nPort = m_services.portSetting.m_nPort;
  // The application's index stays as it is until OK.
  if (m_nPort < 0 || m_nPort > 3) m_nPort = kPortShownForUnlisted;

  m_assignments = m_services.portAssignments;
  if (!m_services.profilePath.empty())
    m_profile = std::make_unique<ProfileFile>(m_services.profilePath);
  // Watched before the first look, so that nothing plugged in between is missed.
  m_watch = std::make_unique<DeviceWatch>(m_services.systemRoots);
  OnDeviceChange(m_watch->Descriptor(), [this] { OnDevicesChanged(); });
  ListFoundDevices();
  UpdateData(false);
  ShowSelectedDevice();
  return true;
}

void CComSetupDialog::ListFoundDevices() {
  CComboBox* found = FoundList();
  const int chosen = found->GetCurSel();
  const std::string choice =
      chosen >= 0 && !m_found.empty() ? found->GetItemDataString(chosen) : std::string();
  m_found = FindSerialDevices(m_services.systemRoots);
  found->ResetContent();
  int select = 0;  // the first device, or the line that says there is none
  for (const SerialDevice& d : m_found) {
    // Assigned by the stable name where there is one: it follows the adapter to another socket.
    const int index = found->AddString(d.Description(&Tr), d.StablePath(), d.StablePath());
    if (!choice.empty() && d.StablePath() == choice) select = index;
  }
  if (m_found.empty()) found->AddString(Tr("No serial devices found: is the adapter plugged in?"));
  found->EnableWindow(!m_found.empty());
  GetDlgItem(IDC_ASSIGN)->EnableWindow(!m_found.empty());
  found->SetCurSel(select);
}

void CComSetupDialog::OnDevicesChanged() {
  if (!m_watch->TakeChanges()) return;
  ListFoundDevices();
  ShowSelectedDevice();  // present or not present now
}

void CComSetupDialog::ShowSelectedDevice() {
  auto* shown = static_cast<CEdit*>(GetDlgItem(IDC_PORT_DEVICE));
  const int index = PortList()->GetCurSel();
  if (index < 0) {
    shown->SetWindowText("");
    return;
  }
  const std::string name = PortName(index);
  const std::optional<std::string> device = m_assignments.Resolve(name, m_profile.get());
  const std::optional<std::string> standard = ResolvePortDevice(name, nullptr);
  std::string text;
  if (!device) {
    text = Tr("no device");
  } else {
    text = device == standard ? TrFormat("%1 (the default)", {*device}) : *device;
    text = DevicePresent(m_found, *device) ? TrFormat("%1, present", {text})
                                           : TrFormat("%1, not present", {text});
  }
  shown->SetWindowText(text);
  shown->SetSel(0, 0);
  GetDlgItem(IDC_DEFAULT)->EnableWindow(device != standard);
}

void CComSetupDialog::OnAssign() {
  const int index = PortList()->GetCurSel();
  const int chosen = FoundList()->GetCurSel();
  if (index < 0 || chosen < 0 || m_found.empty()) return;
  m_assignments.Assign(PortName(index), FoundList()->GetItemDataString(chosen));
  ShowSelectedDevice();
}

void CComSetupDialog::OnDefault() {
  const int index = PortList()->GetCurSel();
  if (index < 0) return;
  m_assignments.Assign(PortName(index), std::string());
  ShowSelectedDevice();
}

// One data exchange, then the dialog ends with IDOK as the framework's OnOK ends it. The
// list's exchange has no validation, so the exchange always succeeds.
void CComSetupDialog::OnOK() {
  UpdateData(true);
  m_services.portSetting.m_nPort = m_nPort;
  m_services.portAssignments = m_assignments;
  EndDialog(IDOK);
}

}  // namespace zal
