#include "ui/com_setup_dialog.h"

#include "config/port_setting.h"
#include "ui/ddx.h"
#include "ui_com_setup_dialog.h"

namespace zal {

CComSetupDialog::CComSetupDialog(QWidget* pParent)
    : CDialog(IDD, pParent), m_ui(std::make_unique<Ui::ComSetupDialog>()) {}

CComSetupDialog::~CComSetupDialog() = default;

void CComSetupDialog::LoadTemplate() { m_ui->setupUi(this); }

void CComSetupDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_COM_PORT, m_nPort);
}

bool CComSetupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (const CPortSetting* setting = AppPortSetting()) m_nPort = setting->m_nPort;
  // An index outside the list shows as COM2; the application's index stays as it is.
  if (m_nPort < 0 || m_nPort > 3) m_nPort = 1;
  UpdateData(false);
  return true;
}

void CComSetupDialog::OnOK() {
  UpdateData(true);
  if (CPortSetting* setting = AppPortSetting()) setting->m_nPort = m_nPort;
  CDialog::OnOK();
}

}  // namespace zal
