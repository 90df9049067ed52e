/*
 * Blocks user input to a busy dialog and its modeless windows with an application-wide Qt event
 * filter that lives as long as the CBusyInput. Modal boxes above the dialog still get input, and a
 * close requested by the user is ignored instead of closing the window.
 */
#include "framework/busy_input.h"

#include <QApplication>
#include <QEvent>
#include <QDialog>
#include <QPointer>

#include "framework/dialog.h"
#include "framework/qt/popup_owner.h"
#include "framework/qt/qt_handles.h"

namespace zal {

class CBusyInput::Filter : public QObject {
 public:
  // Installed on qApp, so it sees every object's events before they are delivered.
  explicit Filter(QWidget* pDialog) : m_pDialog(pDialog) { qApp->installEventFilter(this); }
  ~Filter() override {
    // Deliver what arrived meanwhile while the filter still drops it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The listed input events are candidates for blocking; every other event passes unchanged.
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
      case QEvent::TabletRelease: break;
      case QEvent::Close:
        if (!event->spontaneous()) return false;  // the program's own closing
        break;
      default: return false;
    }
    // Objects that are not widgets, and a dialog already destroyed (the QPointer then reads null),
    // pass through.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_pDialog) return false;
    const QWidget* top = w->window();
    // The busy dialog and its modeless windows; modal boxes above it take input.
    const bool blocked =
        top == m_pDialog || (IsOwnedBy(top, m_pDialog) && !top->testAttribute(Qt::WA_ShowModal));
    if (blocked && event->type() == QEvent::Close) event->ignore();  // the window stays
    return blocked;
  }

 private:
  QPointer<QWidget> m_pDialog;
};

CBusyInput::CBusyInput(CDialog& dialog) : m_filter(std::make_unique<Filter>(QtDialog(dialog))) {}

CBusyInput::~CBusyInput() = default;

}  // namespace zal
