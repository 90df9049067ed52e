/*
 * Finds the folder for backups: XDG_STATE_HOME when it is an absolute path, otherwise a fixed path
 * under HOME, or under the current user's home in the password database when HOME is unset or
 * empty. It returns a BadInput error when neither gives an absolute path.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files/backup_location.h"
#include "platform/system/text.h"
#include "platform/system/wording.h"

namespace zal {

Result<std::string> BackupDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zalconfig/backups";
  const char* home = std::getenv("HOME");
  // A HOME that is set but relative does not fall back to the password database; it leads to the
  // error that names it.
  const bool given = home && home[0];
  std::string base = given ? home : "";
  if (!given)
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  if (base.empty() || base[0] != '/')
    return BadInput(
        given ? Worded(N_("HOME=%1 is not an absolute path, and XDG_STATE_HOME names no absolute "
                          "folder either, so there is no folder for backups: set XDG_STATE_HOME "
                          "or HOME to an absolute path"),
                       {Shown(base)})
              : Worded(N_("HOME is not set and the user has no home in the password database, and "
                          "XDG_STATE_HOME names no absolute folder either, so there is no folder "
                          "for backups: set XDG_STATE_HOME or HOME to an absolute path")));
  return base + "/.local/state/zalconfig/backups";
}

}  // namespace zal
