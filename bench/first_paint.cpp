// Linked into a Qt program beside its own code: once the application object exists, it
// watches for the first paint event of any widget, lets the repaint that event belongs to
// finish (the backing store is flushed in the same pass), prints how long that took from
// the making of the application object, and ends the process at once. hyperfine and
// /usr/bin/time measure the whole process from outside: start-up up to the first frame.
//
// The program's own code is not touched: the hook comes in through Qt's list of start-up
// functions, which the QApplication constructor runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

namespace {

using Clock = std::chrono::steady_clock;

// When the application object was made: the hook is installed from its constructor.
Clock::time_point gAppMade;

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued: runs once the paint pass that this event is part of has been delivered
      // and flushed.
      QMetaObject::invokeMethod(
          this,
          [] {
            const std::chrono::duration<double> sinceApp = Clock::now() - gAppMade;
            std::printf("first-paint %.6f s after the application object\n", sinceApp.count());
            std::fflush(stdout);
            std::_Exit(0);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

void InstallFirstPaintHook() {
  gAppMade = Clock::now();
  QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintHook)
