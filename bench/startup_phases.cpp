// Where ZalConfig's start-up goes, in the process: the application object, the
// application icon (main() loads it, and the main dialog loads it again), then the main
// dialog up to its first painted frame (printed by the first-paint hook linked in beside).
// The same steps as src/app/main.cpp, each timed; one line on standard output:
//   phases app_s A icon_s B icon_again_s C
// followed by the hook's "first-paint S s after the application object".
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QIcon>

#include "app/config_app.h"
#include "dialogs/resource.h"
#include "framework/wnd.h"
#include "framework/qt/window_system.h"

int main(int argc, char* argv[]) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const Clock::time_point t0 = Clock::now();
  zal::PrepareWindowSystem();
  QApplication application(argc, argv);
  const Clock::time_point t1 = Clock::now();
  QApplication::setWindowIcon(
      *static_cast<const QIcon*>(zal::AfxLoadIcon(zal::IDR_MAINFRAME).Handle()));
  const Clock::time_point t2 = Clock::now();
  { const zal::CIcon again = zal::AfxLoadIcon(zal::IDR_MAINFRAME); }
  const Clock::time_point t3 = Clock::now();
  std::printf("phases app_s %.6f icon_s %.6f icon_again_s %.6f\n", seconds(t1 - t0),
              seconds(t2 - t1), seconds(t3 - t2));
  std::fflush(stdout);
  zal::theApp.SetExecutableFromProcess(argv[0]);
  zal::theApp.InitInstance();
  return 0;
}
