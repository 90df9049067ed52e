// The About box.
#pragma once

#include <memory>

#include "ui/dialog.h"

namespace Ui {
class AboutBox;
}

namespace zal {

class CAboutBox : public CDialog {
  Q_OBJECT

 public:
  enum { IDD = IDD_ABOUTBOX };

  CAboutBox();
  ~CAboutBox() override;

 protected:
  void LoadTemplate() override;

 private:
  // Owned form; the destructor is defined in the .cpp, where Ui::AboutBox is complete, as
  // unique_ptr needs.
  std::unique_ptr<Ui::AboutBox> m_ui;
};

}  // namespace zal
