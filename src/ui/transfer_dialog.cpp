#include "ui/transfer_dialog.h"

#include "ui/ddx.h"
#include "ui/segmented_bar_style.h"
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

void CTransferDialog::LoadTemplate() {
  m_ui->setupUi(this);
  // Template 131's bar is a segmented one; the style goes with the window.
  auto* style = new CSegmentedBarStyle;
  style->setParent(this);
  m_ui->IDC_1018->setStyle(style);
}

void CTransferDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

}  // namespace zal
