#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/win_app.h"
#include "ui/resource.h"

namespace zal {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QPointer<QWidget>& MainWnd() {
  static QPointer<QWidget> wnd;
  return wnd;
}

bool IsOwnedBy(const QWidget* w, const QWidget* owner) {
  for (; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}

QMessageBox::Icon IconOf(unsigned nType) {
  switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:  // none asked for: the exclamation icon
      return QMessageBox::Warning;
  }
}

}  // namespace

QWidget* AfxGetMainWnd() { return MainWnd().data(); }
void AfxSetMainWnd(QWidget* pWnd) { MainWnd() = pWnd; }

QWidget* AfxGetPopupOwner() {
  QWidget* main = AfxGetMainWnd();
  if (!main) return nullptr;
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible() && IsOwnedBy(active, main)) return active;
  // Not active (yet) on screen: the most recent modal or modeless window of ours above it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && IsOwnedBy(modal, main))
    return modal;
  return main;
}

int AfxMessageBox(const QString& text, unsigned nType, unsigned /*nIDHelp*/) {
  const CWinApp* app = AfxGetApp();
  const QString caption = app ? QString::fromStdString(app->m_strAppName) : QString();
  QMessageBox box(IconOf(nType), caption, text, QMessageBox::Ok, AfxGetPopupOwner());
  box.setTextFormat(Qt::PlainText);
  // Modal to its owner and the owner's owners, as a message box of the window system is:
  // windows of their own (the help window) stay usable.
  box.setWindowModality(Qt::WindowModal);
  if (const MessageBoxHook& hook = Hook()) return hook(box);
  box.exec();
  return IDOK;
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void CMessageBoxSink::Show(const std::string& text) {
  AfxMessageBox(QString::fromStdString(text), MB_OK, 0);
}

}  // namespace zal
