// Whether Qt will find a window system to connect to, asked before the application object
// is made: without one, Qt ends the process with an abort and words about reinstalling.
#pragma once

#include <string>

namespace zal {

/// True when a display is there for the platform Qt will load: the one chosen with
/// `-platform` or QT_QPA_PLATFORM (a list separated by ';' is tried in order), else X11 or
/// Wayland. xcb needs DISPLAY and wayland WAYLAND_DISPLAY; every other platform (offscreen,
/// vnc, linuxfb...) brings its own.
bool DisplayAvailable(int argc, char* argv[]);

/// What `appName` says on standard error when there is none, and what to do.
std::string NoDisplayMessage(const std::string& appName);

}  // namespace zal
