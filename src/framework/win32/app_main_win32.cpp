// The framework's start-up on Win32: the common controls, then the application's
// InitInstance. The manifest gives common controls 6 and per-monitor DPI awareness.
#include "framework/win32/windows_h.h"

#include "framework/ui_language.h"
#include "framework/win_app.h"

namespace zal {

int AfxWinMain(CWinApp& theApp, int argc, char* argv[]) {
  CWinApp* app = &theApp;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // Named after the command it was started under; the manual is the real executable's.
  app->SetExecutableFromProcess(argc > 0 ? argv[0] : nullptr);
  // Every text from here on in the user's language, the catalogues lying beside the executable.
  if (!app->m_strTextDomain.empty()) UseSystemLanguage(app->m_strExePath, app->m_strTextDomain);
  app->InitInstance();
  return 0;
}

}  // namespace zal
