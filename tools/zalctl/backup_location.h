// Where zalctl keeps its backups: $XDG_STATE_HOME/zalconfig/backups (with ~/.local/state
// when XDG_STATE_HOME is unset, empty or relative, as the XDG rules ask); on Windows
// %LOCALAPPDATA%\ZalConfig\backups.
#pragma once

#include <string>

namespace zalctl {

std::string BackupDirectory();

}  // namespace zalctl
