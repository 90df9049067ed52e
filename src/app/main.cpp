// ZalConfig: configures a ZAL power-supply controller over a serial line.
#include <QApplication>

#include "app/config_app.h"
#include "ui/config_dialog.h"
#include "ui/window_system.h"

int main(int argc, char* argv[]) {
  zal::PrepareWindowSystem();
  QApplication application(argc, argv);
  QApplication::setWindowIcon(zal::LoadAppIcon());
  // Lets the desktop match the windows to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zalconfig.ZalConfig"));
  // Named after the command it was started under; the manual is the real executable's.
  zal::theApp.SetExecutableFromProcess(argc > 0 ? argv[0] : nullptr);
  // The main dialog's modal loop is the program's only loop.
  zal::theApp.InitInstance();
  return 0;
}
