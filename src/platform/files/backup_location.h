// Where zalctl keeps its backups: $XDG_STATE_HOME/zalconfig/backups (with ~/.local/state
// when XDG_STATE_HOME is unset, empty or relative, as the XDG rules ask); on Windows
// %LOCALAPPDATA%\ZalConfig\backups. Never a folder relative to the current one: a home
// that is relative or cannot be found is a problem, not a place.
#pragma once

#include <string>

namespace zal {

struct BackupLocation {
  std::string directory;  ///< empty when there is none
  std::string problem;    ///< why there is none, in words that say what to set
};

BackupLocation BackupDirectory();

}  // namespace zal
