// Where zalctl keeps its backups: $XDG_STATE_HOME/zalconfig/backups (with ~/.local/state
// when XDG_STATE_HOME is unset, empty or relative, as the XDG rules ask); on Windows
// %LOCALAPPDATA%\ZalConfig\backups. Never a folder relative to the current one: a home
// that is relative or cannot be found is a problem, not a place.
#pragma once

#include <string>

#include "platform/system/result.h"

namespace zal {

/// The folder, or why there is none (BadInput), in words that say what to set.
Result<std::string> BackupDirectory();

}  // namespace zal
