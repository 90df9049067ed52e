// Communication Setup: the choice of the serial port, COM1 to COM4.
#pragma once

#include <memory>

#include "ui/dialog.h"

namespace Ui {
class ComSetupDialog;
}

namespace zal {

class CComSetupDialog : public CDialog {
  Q_OBJECT

 public:
  enum { IDD = IDD_COM_SETUP };

  explicit CComSetupDialog(QWidget* pParent = nullptr);
  ~CComSetupDialog() override;

  int m_nPort = -1;  ///< the selected item, which is the port index; -1 for none

 protected:
  void LoadTemplate() override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  /// Stores the selected port as the application's port index.
  void OnOK() override;

 private:
  std::unique_ptr<Ui::ComSetupDialog> m_ui;
};

}  // namespace zal
