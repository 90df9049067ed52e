/*
 * Opens the manual found from the application's executable path at a topic; with no application,
 * no path, no manual or a failing viewer it shows the framework's failure message.
 */
#include "framework/help.h"

#include "framework/backend.h"
#include "framework/message_box.h"
#include "framework/win_app.h"

namespace zal {

void AfxAppHelp(unsigned long dwContext) {
  const CWinApp* app = AfxGetApp();
  const std::optional<std::string> file = !app || app->m_strExePath.empty()
                                              ? std::nullopt
                                              : FindHelpFile(app->m_strExePath, app->m_strHelpName);
  if (!file || !WinHelp(*file, dwContext))
    AfxMessageBox(AfxFrameworkString(AFX_IDP_FAILED_TO_LAUNCH_HELP), MB_ICONEXCLAMATION);
}

}  // namespace zal
