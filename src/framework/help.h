// The program's help: the HTML manual named after the executable, opened at the topic of
// the dialog that asked for it.
#pragma once

#include <optional>
#include <string>

namespace zal {

/// Where the manual `helpName` of the executable `exePath` is: beside the executable (the
/// build puts it there) or in ../share/zalconfig/ relative to it (where it is installed).
/// nullopt when it is in neither.
std::optional<std::string> FindHelpFile(const std::string& exePath, const std::string& helpName);

/// Shows `helpFile` at the anchor named after `dwContext`: the backend's help viewer. False
/// when it cannot be shown.
bool WinHelp(const std::string& helpFile, unsigned long dwContext);

/// The application's Help command: the application's manual at topic `dwContext`, or the
/// message "Failed to launch help." when it cannot be shown.
void AfxAppHelp(unsigned long dwContext);

/// Closes what the help viewer keeps open: the main window has ended.
void QuitHelp();

}  // namespace zal
