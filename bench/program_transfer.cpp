// ZalConfig's own transfers, started from its main dialog as a user starts them: the
// program's start-up as src/app/main.cpp does it (the application object, its icon, the
// main dialog run modally by CConfigApp::InitInstance), and then, from the dialog's modal
// loop, a click on "&Read from ZAL" or "&Write to ZAL" for each action given: the real
// button handlers, with the real progress window, on whatever window system
// QT_QPA_PLATFORM names (bench/run: xcb on an Xvfb server of its own). The device is the
// one the profile ($XDG_CONFIG_HOME/ZalConfig.INI) names for the chosen port.
//   program_transfer ACTION...      ACTION: read, write, steps or lookup
// For each action, one line on standard output:
//   action read exchanges 15 failed 0 handler_ms H span_ms S bar_paints P
// handler_ms: from the click until the handler returned; span_ms: from the end of the first
// exchange to the end of the last (the exchange observer); bar_paints: paint events the
// progress bar received during the handler. The figures of bench/run come from the
// device's own log; these are for the breakdown. Exit status 0 when every exchange
// succeeded.
// steps: the progress window made, shown and painted as the handlers do it, then its bar
// stepped 120 times (range 0..12, step 1, as a transfer does) with nothing else around:
//   steps n 120 median_us M p90_us P switches_per_step V
// (V: the main thread's voluntary context switches per step, each a wait on another
// thread or process: the X server, Qt's event reader, Qt's painting threads).
// lookup: how long the device look-up of an exchange (the profile's [Ports]) takes through a
// resolver made afresh, and through one resolver kept from call to call:
//   lookup fresh_us F kept_us K
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/config_app.h"
#include "link/transact.h"
#include "config/ports_section.h"
#include "platform/serial/port_names.h"
#include "dialogs/config_dialog.h"
#include "framework/dialog.h"
#include "framework/qt/qt_handles.h"
#include "framework/win_app.h"
#include "framework/qt/popup_owner.h"
#include "framework/window_registry.h"
#include "dialogs/transfer_dialog.h"
#include "framework/qt/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The end of every exchange, and how many failed.
class ExchangeClock : public zal::IExchangeObserver {
 public:
  void OnExchange(const zal::ExchangeRecord& record) override {
    ends.push_back(Clock::now());
    if (record.outcome != zal::ExchangeOutcome::Success) ++failed;
  }
  std::vector<Clock::time_point> ends;
  int failed = 0;
};

// Counts the paint events that progress bars receive.
class BarPaints : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<QProgressBar*>(watched)) ++count;
    return false;
  }
  int count = 0;
};

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * (v.size() - 1))];
}

long VoluntarySwitches() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw;
}

// The progress window as the handlers make it, and its bar stepped on its own.
void TimeSteps(zal::CDialog* owner) {
  zal::CTransferDialog dlg(owner);
  dlg.Create(zal::CTransferDialog::IDD);
  dlg.CenterWindow();
  dlg.ShowWindow(zal::SW_SHOW);
  dlg.UpdateWindow();
  zal::IProgressSink& bar = dlg.m_progress;
  bar.SetRange(0, 12);
  bar.SetPos(0);
  bar.SetStep(1);
  constexpr int kSteps = 120;
  std::vector<double> us;
  const long switchesBefore = VoluntarySwitches();
  for (int i = 0; i < kSteps; ++i) {
    const Clock::time_point t0 = Clock::now();
    bar.StepIt();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  const long switches = VoluntarySwitches() - switchesBefore;
  std::printf("steps n %d median_us %.1f p90_us %.1f switches_per_step %.2f\n", kSteps,
              Percentile(us, 0.5), Percentile(us, 0.9), double(switches) / kSteps);
}

// The device look-up of one exchange: through a resolver made for it (which reads the
// profile), and through one resolver asked again and again, as the program's exchanges ask.
void TimeLookups() {
  const std::string path = zal::AfxGetApp()->m_strProfilePath;
  constexpr int kCalls = 2000;
  const auto time = [&](auto&& lookup) {
    std::vector<double> us;
    for (int i = 0; i < kCalls; ++i) {
      const Clock::time_point t0 = Clock::now();
      lookup();
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return Percentile(us, 0.5);
  };
  const double fresh = time([&] { (void)zal::ProfilePortResolver(path)("COM3"); });
  const zal::PortDeviceResolver kept = zal::ProfilePortResolver(path);
  const double reused = time([&] { (void)kept("COM3"); });
  std::printf("lookup fresh_us %.2f kept_us %.2f\n", fresh, reused);
}

}  // namespace

int main(int argc, char* argv[]) {
  zal::PrepareWindowSystem();
  // Qt's own options (-style, ...) are taken out by the application object.
  QApplication application(argc, argv);
  std::vector<std::string> actions;
  for (const QString& a : QCoreApplication::arguments().mid(1)) {
    if (a != QLatin1String("read") && a != QLatin1String("write") && a != QLatin1String("steps") &&
        a != QLatin1String("lookup")) {
      std::fprintf(stderr, "usage: program_transfer read|write|steps|lookup...\n");
      return 2;
    }
    actions.push_back(a.toStdString());
  }
  QApplication::setWindowIcon(
      *static_cast<const QIcon*>(zal::AfxLoadIcon(zal::IDR_MAINFRAME).Handle()));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zalconfig.ZalConfig"));

  ExchangeClock exchanges;
  zal::theApp.m_services.link.observer = &exchanges;
  BarPaints paints;
  application.installEventFilter(&paints);

  int status = 0;
  std::size_t next = 0;
  QTimer driver;
  driver.setInterval(5);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* main = dynamic_cast<zal::CDialog*>(zal::AfxGetMainWnd());
    QDialog* dlg = main ? zal::QtDialog(*main) : nullptr;
    if (!dlg || !dlg->windowHandle() || !dlg->windowHandle()->isExposed()) return;
    if (next == actions.size()) {
      driver.stop();
      dlg->reject();  // Esc: the dialog ends, and with it InitInstance
      return;
    }
    const std::string& action = actions[next++];
    if (action == "steps" || action == "lookup") {
      action == "steps" ? TimeSteps(main) : TimeLookups();
      std::fflush(stdout);
      return;
    }
    auto* button = dlg->findChild<QPushButton*>(action == "read" ? QStringLiteral("IDC_READ")
                                                                 : QStringLiteral("IDC_WRITE"));
    if (!button) {
      std::fprintf(stderr, "program_transfer: no %s button\n", action.c_str());
      std::_Exit(1);
    }
    exchanges.ends.clear();
    exchanges.failed = 0;
    paints.count = 0;
    const Clock::time_point clicked = Clock::now();
    button->click();  // returns once the handler has
    const Clock::time_point returned = Clock::now();
    const double span =
        exchanges.ends.size() > 1 ? Ms(exchanges.ends.back() - exchanges.ends.front()) : 0.0;
    std::printf("action %s exchanges %zu failed %d handler_ms %.3f span_ms %.3f bar_paints %d\n",
                action.c_str(), exchanges.ends.size(), exchanges.failed, Ms(returned - clicked),
                span, paints.count);
    std::fflush(stdout);
    if (exchanges.failed || exchanges.ends.empty()) status = 1;
    // Idle between two clicks, as a user is: the loop runs, the device rests.
    driver.stop();
    QTimer::singleShot(100, &driver, qOverload<>(&QTimer::start));
  });
  driver.start();

  zal::theApp.InitInstance();
  zal::theApp.m_services.link.observer = nullptr;
  return status;
}
