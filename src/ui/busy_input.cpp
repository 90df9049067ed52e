#include "ui/busy_input.h"

#include <QApplication>
#include <QEvent>

#include "ui/main_window.h"

namespace zal {

CBusyInput::CBusyInput(QWidget* pDialog) : m_pDialog(pDialog) { qApp->installEventFilter(this); }

CBusyInput::~CBusyInput() {
  // Deliver what arrived meanwhile while the filter still drops it.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  qApp->removeEventFilter(this);
}

bool CBusyInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      break;
    case QEvent::Close:
      if (!event->spontaneous()) return false;  // the program's own closing
      break;
    default:
      return false;
  }
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !m_pDialog) return false;
  const QWidget* top = w->window();
  // The busy dialog and its modeless windows; modal boxes above it take input.
  const bool blocked = top == m_pDialog ||
                       (IsOwnedBy(top, m_pDialog) && !top->testAttribute(Qt::WA_ShowModal));
  if (blocked && event->type() == QEvent::Close) event->ignore();  // the window stays
  return blocked;
}

}  // namespace zal
