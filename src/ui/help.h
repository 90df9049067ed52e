// The program's help: the HTML manual named after the executable, shown in a help window
// of the program at the topic of the dialog that asked for it.
#pragma once

#include <optional>

#include <QString>

class QTextBrowser;

namespace zal {

/// Where the manual `helpName` of the executable `exePath` is: beside the executable (the
/// build puts it there) or in ../share/zalconfig/ relative to it (where it is installed).
/// nullopt when it is in neither.
std::optional<QString> FindHelpFile(const QString& exePath, const QString& helpName);

/// Shows `helpFile` at the anchor named after `dwContext` in the help window, creating it
/// when needed. False when the file cannot be read.
bool WinHelp(const QString& helpFile, unsigned long dwContext);

/// The application's Help command: the application's manual at topic `dwContext`, or the
/// message "Failed to launch help." when it cannot be shown.
void AfxAppHelp(unsigned long dwContext);

/// The manual's view in the help window, when one is open (its `window()` is the help
/// window).
QTextBrowser* AfxGetHelpWindow();
/// Closes the help window: the main window has ended.
void QuitHelp();

}  // namespace zal
