#include "ui/transfer_dialog.h"

#include "ui/ddx.h"
#include "ui_transfer_dialog.h"

namespace zal {

CTransferDialog::CTransferDialog(QWidget* pParent)
    : CDialog(IDD, pParent), m_ui(std::make_unique<Ui::TransferDialog>()) {}

CTransferDialog::~CTransferDialog() {
  m_progress.DestroyWindow();
  hide();
  // The owner takes the activation back, as it does when an owned window goes away.
  if (QWidget* owner = parentWidget(); owner && owner->isVisible()) owner->activateWindow();
}

void CTransferDialog::LoadTemplate() { m_ui->setupUi(this); }

void CTransferDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

}  // namespace zal
