#include "framework/help.h"

#include <filesystem>
#include <system_error>

#include "framework/app_identity.h"
#include "framework/message_box.h"

namespace zal {

std::optional<std::string> FindHelpFile(const std::string& exePath, const std::string& helpName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exeDir = fs::absolute(fs::path(exePath), ec).parent_path();
  for (const fs::path& candidate : {exeDir / helpName, exeDir / "../share/zalconfig" / helpName}) {
    if (fs::is_regular_file(candidate, ec)) return fs::absolute(candidate, ec).lexically_normal().string();
  }
  return std::nullopt;
}

void AfxAppHelp(unsigned long dwContext) {
  const AppIdentity& app = AfxGetAppIdentity();
  const std::optional<std::string> file =
      app.exePath.empty() ? std::nullopt : FindHelpFile(app.exePath, app.helpName);
  if (!file || !WinHelp(*file, dwContext))
    AfxMessageBox(AfxFrameworkString(AFX_IDP_FAILED_TO_LAUNCH_HELP), MB_ICONEXCLAMATION);
}

}  // namespace zal
