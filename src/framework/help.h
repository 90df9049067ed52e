// The program's help: the HTML manual named after the executable, opened at the topic of
// the dialog that asked for it. The viewer (WinHelp, QuitHelp) is the backend's
// (framework/backend.h).
#pragma once

#include <string>

#include "framework/help_file.h"

namespace zal {

/// The application's Help command: the application's manual at topic `dwContext`, or the
/// message "Failed to launch help." when it cannot be shown.
void AfxAppHelp(unsigned long dwContext);

/// Closes what the help viewer keeps open: the main window has ended.
void QuitHelp();

}  // namespace zal
