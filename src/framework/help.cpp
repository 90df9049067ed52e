#include "framework/help.h"

#include "framework/app_identity.h"
#include "framework/message_box.h"

namespace zal {

void AfxAppHelp(unsigned long dwContext) {
  const AppIdentity& app = AfxGetAppIdentity();
  const std::optional<std::string> file =
      app.exePath.empty() ? std::nullopt : FindHelpFile(app.exePath, app.helpName);
  if (!file || !WinHelp(*file, dwContext))
    AfxMessageBox(AfxFrameworkString(AFX_IDP_FAILED_TO_LAUNCH_HELP), MB_ICONEXCLAMATION);
}

}  // namespace zal
