#include "dialogs/transfer_dialog.h"

#include "dialogs/templates.h"
#include "framework/ddx.h"

namespace zal {

CTransferDialog::CTransferDialog(CWnd* pParent) : CDialog(TransferTemplate(), pParent) {}

CTransferDialog::~CTransferDialog() {
  m_progress.DestroyWindow();
  // Hidden at once, so that the owner takes the activation back, as it does when an owned
  // window goes away; the window itself goes with the dialog.
  ShowWindow(SW_HIDE);
}

void CTransferDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

}  // namespace zal
