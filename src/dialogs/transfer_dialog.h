// The progress window that stands on screen while the main dialog reads or writes.
#pragma once

#include "dialogs/resource.h"
#include "framework/dialog.h"
#include "framework/progress_ctrl.h"

namespace zal {

class CTransferDialog : public CDialog {
 public:
  enum { IDD = IDD_TRANSFER };

  explicit CTransferDialog(CWnd* pParent = nullptr);
  /// Destroys the progress bar first, then the window.
  ~CTransferDialog() override;

  CProgressCtrl m_progress;  ///< bound to bar 1018 once the window exists

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

}  // namespace zal
