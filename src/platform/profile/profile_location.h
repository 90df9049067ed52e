// Where a program's profile lives: $XDG_CONFIG_HOME/<name>.INI, or ~/.config/<name>.INI;
// on Windows %APPDATA%\<name>.INI.
#pragma once

#include <string>
#include <string_view>

namespace zal {

/// The configuration directory: $XDG_CONFIG_HOME when it is an absolute path, otherwise
/// $HOME/.config (a relative XDG_CONFIG_HOME is ignored, as the XDG rules ask). On Windows
/// %APPDATA%, or %USERPROFILE%\AppData\Roaming when that is unset.
std::string ConfigDirectory();

/// The profile file of the program named `appName`.
std::string ProfilePath(std::string_view appName);

/// The file the settings are read from at start-up when the profile is `profilePath`: that
/// file once it exists. Until then, on Windows, %WINDIR%\<appName>.INI where that is a
/// file, which is where the program kept its settings before they moved to %APPDATA%; a
/// user upgrading keeps the port chosen there. Saves always go to `profilePath`.
std::string ProfileToLoad(const std::string& profilePath, std::string_view appName);

}  // namespace zal
