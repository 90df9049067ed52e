#include <QMessageBox>

#include "framework/message_box.h"
#include "framework/qt/message_box_hook.h"
#include "framework/qt/popup_owner.h"
#include "framework/win_app.h"

namespace zal {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QMessageBox::Icon IconOf(unsigned nType) {
  switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default:  // none asked for: the exclamation icon
      return QMessageBox::Warning;
  }
}

}  // namespace

int AfxMessageBox(const std::string& text, unsigned nType, unsigned /*nIDHelp*/) {
  QMessageBox box(IconOf(nType), QString::fromStdString(AfxGetAppName()),
                  QString::fromStdString(text), QMessageBox::Ok, AfxGetPopupOwner());
  box.setTextFormat(Qt::PlainText);
  // Modal to its owner and the owner's owners, as a message box of the window system is:
  // windows of their own (the help window) stay usable.
  box.setWindowModality(Qt::WindowModal);
  if (const MessageBoxHook& hook = Hook()) return hook(box);
  box.exec();
  return IDOK;
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace zal
