#include "framework/win_app.h"

#include "platform/system/executable_path.h"
#include "platform/profile/profile_location.h"

namespace zal {
namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
  g_app = this;
  SetExecutable("ZalConfig");
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

std::string AfxGetAppName() { return g_app ? g_app->m_strAppName : std::string(); }

namespace {
// The last component of `path`: what follows its last separator.
std::string_view FileNameOf(std::string_view path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.rfind('/');
#endif
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The base name of a command's path, or empty when the path names no file of its own: an
// empty path, one ending in a slash, or "." or ".." (a directory, which would give a
// profile "..INI" and a caption "."). Started through such an argv[0], the program takes
// its executable's name.
std::string CommandName(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  if (name == "." || name == "..") return std::string();
  return BaseNameWithoutExtension(name);
}
}  // namespace

std::string BaseNameWithoutExtension(std::string_view path) {
  std::string_view name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

void CWinApp::SetExecutable(const std::string& startedAs, const std::string& exePath) {
  m_strExePath = exePath;
  m_strAppName = CommandName(startedAs);
  if (m_strAppName.empty()) m_strAppName = BaseNameWithoutExtension(exePath);
  m_strProfilePath = ProfilePath(m_strAppName);
  m_strHelpName = BaseNameWithoutExtension(exePath) + ".html";
}

void CWinApp::SetExecutableFromProcess(const char* argv0) {
  const std::string self = RunningExecutablePath();
  const std::string exePath = self.empty() ? m_strExePath : self;
  SetExecutable(argv0 ? argv0 : "", exePath);
}

}  // namespace zal
