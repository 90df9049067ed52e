// What a dialog does the same on every window system: its data exchange, its commands and
// its help. Making, showing and placing the window is the backend's.
#include "framework/dialog.h"

#include "framework/data_exchange.h"
#include "framework/help.h"

namespace zal {

// Runs DoDataExchange once with a fresh exchange; false when that exchange recorded a refused
// entry.
bool CDialog::UpdateData(bool bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

// Null also while the wrapper exists but its window does not yet.
CWnd* CDialog::GetDlgItem(int nID) const {
  const auto it = m_controls.find(nID);
  return it == m_controls.end() || !it->second->m_hWnd ? nullptr : it->second.get();
}

// Classes without a wrapper of their own (labels, icons, progress bars) get a plain CWnd.
std::unique_ptr<CWnd> MakeControlWrapper(ControlClass kind) {
  switch (kind) {
    case ControlClass::Edit: return std::make_unique<CEdit>();
    case ControlClass::ComboBox: return std::make_unique<CComboBox>();
    case ControlClass::PushButton: return std::make_unique<CButton>();
    default: return std::make_unique<CWnd>();
  }
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  // A refused entry leaves the dialog open.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnHelp() { AfxAppHelp(GetHelpContext()); }

void CDialog::OnCommandId(int nID, std::function<void()> handler) {
  m_commands[nID] = std::move(handler);
}

void CDialog::OnSelChange(int nID, std::function<void()> handler) {
  m_selChanges[nID] = std::move(handler);
}

// A handler bound with OnCommandId wins, so binding IDOK or IDCANCEL replaces OnOK or OnCancel;
// other unbound ids are dropped.
void CDialog::OnCommand(int nID) {
  if (const auto it = m_commands.find(nID); it != m_commands.end()) {
    it->second();
  } else if (nID == IDOK) {
    OnOK();
  } else if (nID == IDCANCEL) {
    OnCancel();
  }
}

void CDialog::OnNotifyDeviceChange() {
  // Nothing happens when no device handler was bound.
  if (m_deviceChange) m_deviceChange();
}

void CDialog::OnNotifySelChange(int nID) {
  if (const auto it = m_selChanges.find(nID); it != m_selChanges.end()) it->second();
}

}  // namespace zal
