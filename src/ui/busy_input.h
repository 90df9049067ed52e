// The input filter of a dialog that is busy inside one of its handlers.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zal {

/// Keeps a dialog from acting on input while it is busy inside one of its handlers:
/// keyboard and mouse input to it and to its modeless windows is dropped, and so is what
/// the user typed or clicked meanwhile, which is discarded before the dialog takes input
/// again. Modal boxes shown meanwhile take input as usual.
class CBusyInput : public QObject {
 public:
  explicit CBusyInput(QWidget* pDialog);
  ~CBusyInput() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_pDialog;
};

}  // namespace zal
