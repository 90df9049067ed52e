#include "ui/main_window.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zal {
namespace {

QPointer<QWidget>& MainWnd() {
  static QPointer<QWidget> wnd;
  return wnd;
}

}  // namespace

QWidget* AfxGetMainWnd() { return MainWnd().data(); }
void AfxSetMainWnd(QWidget* pWnd) { MainWnd() = pWnd; }

bool IsOwnedBy(const QWidget* w, const QWidget* owner) {
  for (; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}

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

}  // namespace zal
