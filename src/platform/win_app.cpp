/*
 * Keeps the one application object in a file-level pointer set by its constructor, and derives its
 * name, profile path and help name from an executable path. Each profile call opens the profile
 * file afresh from m_strProfilePath.
 */
#include "platform/win_app.h"

#include "platform/executable_path.h"
#include "platform/profile.h"
#include "platform/profile_location.h"

namespace zal {
namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
  g_app = this;
  // Bare-name defaults until SetExecutable or SetExecutableFromProcess gives a real path.
  SetExecutable("ZalConfig");
}

CWinApp::~CWinApp() {
  // Cleared only while this object is still the registered one, so a later object stays
  // registered.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

std::string BaseNameWithoutExtension(std::string_view path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.rfind('/');
#endif
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // dot > 0 keeps a name with only a leading dot whole: ".profile" stays ".profile".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

void CWinApp::SetExecutable(const std::string& exePath) {
  m_strExePath = exePath;
  m_strAppName = BaseNameWithoutExtension(exePath);
  m_strProfilePath = ProfilePath(m_strAppName);
  m_strHelpName = m_strAppName + ".html";
}

void CWinApp::SetExecutableFromProcess() {
  // An empty path, when the system gave none, leaves the earlier values.
  if (const std::string self = RunningExecutablePath(); !self.empty()) SetExecutable(self);
}

int CWinApp::GetProfileInt(std::string_view section, std::string_view entry,
                           int defaultValue) const {
  return ProfileFile(m_strProfilePath).GetInt(section, entry, defaultValue);
}

bool CWinApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
  return ProfileFile(m_strProfilePath).WriteInt(section, entry, value);
}

}  // namespace zal
