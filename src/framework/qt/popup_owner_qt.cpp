#include "framework/qt/popup_owner.h"

#include <QApplication>
#include <QWidget>

#include "framework/qt/qt_handles.h"
#include "framework/window_registry.h"

namespace zal {

bool IsOwnedBy(const QWidget* w, const QWidget* owner) {
  for (; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}

QWidget* PopupOwnerOf(QWidget* main) {
  if (!main) return nullptr;
  // The topmost window of ours on screen: the one deepest in the chain of owners above the
  // main window. Not the active window: a window shown a moment ago becomes active only
  // when the window system says so, a little later. As the pop-up's owner it is blocked by
  // the pop-up, so that its late activation passes on to the pop-up.
  QWidget* top = main;
  int topDepth = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == main || !w->isVisible() || !IsOwnedBy(w, main)) continue;
    int depth = 0;
    for (const QWidget* o = w; o != main; o = o->parentWidget()) depth += o->isWindow();
    if (depth >= topDepth) {
      top = w;
      topDepth = depth;
    }
  }
  return top;
}

QWidget* AfxGetPopupOwner() { return PopupOwnerOf(QtWidget(AfxGetMainWnd())); }

}  // namespace zal
