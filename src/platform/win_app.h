// The application object's base: the program's name, its profile file and its help file,
// all derived from the executable, and the profile functions on that file.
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

  /// Derives name, profile and help file from the executable at `exePath`:
  /// the name is its file name without extension.
  void SetExecutable(const std::string& exePath);
  /// The same from the running process's own executable.
  void SetExecutableFromProcess();

  /// The program's start-up; false lets the program end without an event loop.
  virtual bool InitInstance() { return false; }

  int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const;
  bool WriteProfileInt(std::string_view section, std::string_view entry, int value);

  std::string m_strAppName;      ///< executable file name without extension: every caption
  std::string m_strExePath;      ///< full path of the executable
  std::string m_strProfilePath;  ///< $XDG_CONFIG_HOME/<name>.INI; %APPDATA%\<name>.INI
  std::string m_strHelpName;     ///< <name>.html, looked up beside the executable and in share/
};

/// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();

/// The file name of `path` without its extension: "/usr/bin/ZalConfig.bin" gives "ZalConfig".
std::string BaseNameWithoutExtension(std::string_view path);

}  // namespace zal
