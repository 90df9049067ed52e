// The program's help: the HTML manual named after the executable, opened at the topic of
// the dialog that asked for it.
#pragma once

#include <string>

#include "framework/help_file.h"

namespace zal {

/// Shows `helpFile` at the anchor named after `dwContext`: the backend's help viewer. False
/// when it cannot be shown.
bool WinHelp(const std::string& helpFile, unsigned long dwContext);

/// The application's Help command: the application's manual at topic `dwContext`, or the
/// message "Failed to launch help." when it cannot be shown.
void AfxAppHelp(unsigned long dwContext);

/// Closes what the help viewer keeps open: the main window has ended.
void QuitHelp();

}  // namespace zal
