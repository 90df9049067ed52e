// The progress window that stands on screen while the main dialog reads or writes.
#pragma once

#include <memory>

#include "ui/dialog.h"
#include "ui/progress_ctrl.h"

namespace Ui {
class TransferDialog;
}

namespace zal {

class CTransferDialog : public CDialog {
  Q_OBJECT

 public:
  enum { IDD = IDD_TRANSFER };

  explicit CTransferDialog(QWidget* pParent = nullptr);
  /// Destroys the progress bar first, then the window.
  ~CTransferDialog() override;

  CProgressCtrl m_progress;  ///< bound to bar 1018 once the window exists

 protected:
  void LoadTemplate() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  std::unique_ptr<Ui::TransferDialog> m_ui;
};

}  // namespace zal
