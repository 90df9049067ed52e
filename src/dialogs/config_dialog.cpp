#include "dialogs/config_dialog.h"

#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/config_fields.h"
#include "dialogs/field_description.h"
#include "dialogs/open_failure_message.h"
#include "dialogs/templates.h"
#include "dialogs/transfer_dialog.h"
#include "framework/busy_input.h"
#include "framework/ddx.h"
#include "framework/message_box.h"
#include "link/transact.h"

namespace zal {

CConfigDialog::CConfigDialog(CoreServices& services, CWnd* pParent)
    : CDialog(ConfigDialogTemplate(), pParent),
      m_params(services.link, services.portSetting),
      m_hIcon(AfxLoadIcon(IDR_MAINFRAME)),
      m_services(services) {
  OnCommandId(IDC_WRITE, [this] { OnWrite(); });
  OnCommandId(IDC_READ, [this] { OnRead(); });
  OnCommandId(IDC_COM_SETUP, [this] { OnComSetup(); });
}

CConfigDialog::~CConfigDialog() = default;

void CConfigDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FIRMWARE_REV, m_nFirmwareRev);
  // Each entry is checked right after it is read: the delay against its range, the others
  // against what their device member holds, so that nothing is cut to fit on the way to
  // the device.
  for (const ConfigField& f : kConfigFields) {
    if (f.dwMember) {
      DDX_Text(pDX, f.nIDC, this->*f.dwMember);
      DDV_MinMaxDWord(pDX, this->*f.dwMember, std::uint32_t(f.MinEntry()),
                      std::uint32_t(f.MaxEntry()));
    } else {
      DDX_Text(pDX, f.nIDC, this->*f.dMember);
      DDV_MinMaxDouble(pDX, this->*f.dMember, f.MinEntry(), f.MaxEntry());
    }
  }
}

void CConfigDialog::ParametersToFields() {
  m_nFirmwareRev = m_params.m_byFirmwareRev;
  for (const ConfigField& f : kConfigFields) {
    const std::uint32_t device = f.Parameter().get(m_params);
    if (f.dwMember)
      this->*f.dwMember = ToShown(device, f.Unit());
    else
      this->*f.dMember = ToShownFraction(device, f.Unit());
  }
}

void CConfigDialog::FieldsToParameters() {
  // The data exchange has checked every value against its member's width.
  for (const ConfigField& f : kConfigFields) {
    f.Parameter().set(m_params, f.dwMember ? ToDevice(this->*f.dwMember, f.Unit())
                                           : ToDeviceFromFraction(this->*f.dMember, f.Unit()));
  }
}

bool CConfigDialog::OnInitDialog() {
  ParametersToFields();
  CDialog::OnInitDialog();

  // What a screen reader says of each field after its label: the unit beside it, in
  // words, and the range that the data exchange accepts there.
  for (const ConfigField& f : kConfigFields)
    if (CWnd* field = GetDlgItem(f.nIDC)) field->SetAccessibleDescription(FieldDescription(f));

  if (CMenu* pSysMenu = GetSystemMenu(false)) {
    AppendFileCommands(*pSysMenu);
    const std::string strAboutMenu = LoadResString(IDS_ABOUTBOX);
    if (!strAboutMenu.empty()) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);
  return true;
}

void CConfigDialog::OnSysCommand(unsigned nID, long lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutBox dlgAbout;
    dlgAbout.DoModal();
  } else if (!OnFileCommand(nID & 0xFFF0)) {
    CDialog::OnSysCommand(nID, lParam);
  }
}

void CConfigDialog::RunTransfer(TransferKind kind,
                                const std::function<void(CTransferDialog&)>& transfer) {
  const CBusyInput busy(*this);
  // The link m_params was bound to when the dialog was made.
  OpenFailureCollector openFailures(m_services.link);
  {
    CTransferDialog dlg(this);
    dlg.Create(CTransferDialog::IDD);
    dlg.CenterWindow();
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    transfer(dlg);
  }  // the progress window goes, however the transfer ended
  // Exchanges that could not open or set up their port said nothing: the transfer says it once.
  ReportPortFailures(kind, openFailures, m_services);
}

void CConfigDialog::OnWrite() {
  std::string backupProblem;
  RunTransfer(TransferKind::Write, [this, &backupProblem](CTransferDialog& dlg) {
    // A refused entry is reported while the progress window is on screen.
    if (!UpdateData(true)) return;
    FieldsToParameters();
    backupProblem = SaveBackupOfKnownValues();
    m_params.Session(true);
    const bool ok = m_params.WriteAll(&dlg.m_progress);
    m_params.Session(false);
    NoteTransfer(ok);
    // After a failed write the fields keep the text as typed.
    if (ok) UpdateData(false);
  });
  // The write went ahead without its backup: the user learns it once the transfer is over.
  if (!backupProblem.empty()) AfxMessageBox(backupProblem);
}

void CConfigDialog::OnRead() {
  RunTransfer(TransferKind::Read, [this](CTransferDialog& dlg) {
    m_params.Session(true);
    const bool ok = m_params.ReadAll(&dlg.m_progress);
    m_params.Session(false);
    NoteTransfer(ok);
    // After a failed read no field changes, although some members may hold device values.
    if (ok) {
      ParametersToFields();
      UpdateData(false);
    }
  });
}

void CConfigDialog::OnComSetup() {
  CComSetupDialog dlg(m_services);
  dlg.DoModal();
}

}  // namespace zal
