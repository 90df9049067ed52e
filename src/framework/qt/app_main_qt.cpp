// The framework's start-up on Qt: the application object of Qt, the program's icon and
// desktop entry, then the application's InitInstance.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "framework/qt/display_check.h"
#include "framework/qt/window_system.h"
#include "framework/ui_language.h"
#include "framework/win_app.h"
#include "framework/wnd.h"

namespace zal {

int AfxWinMain(CWinApp& theApp, int argc, char* argv[]) {
  CWinApp* app = &theApp;
  // Named after the command it was started under; the manual is the real executable's.
  app->SetExecutableFromProcess(argc > 0 ? argv[0] : nullptr);
  // Every text from here on in the user's language, the catalogues lying beside the executable.
  if (!app->m_strTextDomain.empty()) UseSystemLanguage(app->m_strExePath, app->m_strTextDomain);
  if (!DisplayAvailable(argc, argv)) {
    std::fputs(NoDisplayMessage(app->m_strAppName).c_str(), stderr);
    return 2;
  }
  PrepareWindowSystem();
  QApplication application(argc, argv);
  if (const CIcon icon = AfxLoadIcon(app->m_nAppIconId); !icon.IsNull())
    QApplication::setWindowIcon(*static_cast<const QIcon*>(icon.Handle()));
  // Lets the desktop match the windows to the installed desktop entry and its icon.
  if (!app->m_strDesktopId.empty())
    QGuiApplication::setDesktopFileName(QString::fromStdString(app->m_strDesktopId));
  // The main dialog's modal loop is the program's only loop.
  app->InitInstance();
  return 0;
}

}  // namespace zal
