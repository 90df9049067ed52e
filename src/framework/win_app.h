// The application object's base: the program's name, its profile file and its help file,
// derived from how the program was started. The dialog framework reads them here, through
// AfxGetApp: the caption of its message boxes, the manual its help opens. AfxWinMain is
// the backend's (framework/backend.h).
#pragma once

#include <string>
#include <string_view>

namespace zal {

class CWinApp {
 public:
  /// Registers this object as the application that AfxGetApp returns.
  CWinApp();
  virtual ~CWinApp();

  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  /// The program started as the executable `exePath` itself (a renamed copy included).
  void SetExecutable(const std::string& exePath) { SetExecutable(exePath, exePath); }
  /// The program started under the command `startedAs` (a symbolic link, say) that runs
  /// the executable `exePath`: the name, and with it the profile and every caption, is
  /// the command's file name without extension; the manual is the executable's, beside it.
  /// An empty `startedAs` takes the executable's name.
  void SetExecutable(const std::string& startedAs, const std::string& exePath);
  /// The same for the running process: started under `argv0` (argv[0], may be null), the
  /// executable being the running process's own.
  void SetExecutableFromProcess(const char* argv0);

  /// The program's start-up; false lets the program end without an event loop.
  virtual bool InitInstance() { return false; }

  std::string m_strAppName;      ///< command file name without extension: every caption
  std::string m_strExePath;      ///< full path of the real executable
  std::string m_strProfilePath;  ///< $XDG_CONFIG_HOME/<name>.INI; %APPDATA%\<name>.INI
  std::string m_strHelpName;     ///< <executable's name>.html, looked up beside it and in share/
  int m_nAppIconId = 0;          ///< the icon resource of every window it shows
  std::string m_strDesktopId;    ///< the desktop entry its windows belong to, where there is one
  /// The name of its catalogues (<domain>.mo); none: the texts stay as the sources give them.
  std::string m_strTextDomain;
};

/// The framework's start-up: connects to the window system, takes the program's name from
/// how it was started (`argv[0]`), runs `app`'s InitInstance and returns the process's exit
/// status.
int AfxWinMain(CWinApp& app, int argc, char* argv[]);

/// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();
/// Its name, the caption of every message box; empty while there is none.
std::string AfxGetAppName();

/// The file name of `path` without its extension: "/usr/bin/ZalConfig.bin" gives "ZalConfig".
std::string BaseNameWithoutExtension(std::string_view path);

}  // namespace zal
