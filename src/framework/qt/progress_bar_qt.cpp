#include <QAccessible>
#include <QCoreApplication>
#include <QProgressBar>

#include "framework/backend.h"

namespace zal {

void ShowProgressBar(HWND hBar, int nLower, int nUpper, int nPos) {
  auto* bar = qobject_cast<QProgressBar*>(static_cast<QWidget*>(hBar));
  if (!bar) return;
  if (bar->minimum() == nLower && bar->maximum() == nUpper && bar->value() == nPos)
    return;  // the bar on screen shows this already
  // QProgressBar repaints itself on a new value, and a new range would paint again later:
  // both changes are made unpainted, and the bar alone is painted once, now, since the
  // transfer does not return to the event loop before it ends.
  bar->setUpdatesEnabled(false);
  bar->setRange(nLower, nUpper);
  bar->setValue(nPos);
  bar->setUpdatesEnabled(true);
  bar->repaint();
  // A screen reader hears of each change on screen and asks for the new value: answer
  // what it has asked so far, taking no input and running no timers meanwhile. With no
  // assistive technology listening there is nothing to answer, and the step stays cheap.
  if (bar->isVisible() && QAccessible::isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::X11ExcludeTimers);
}

}  // namespace zal
