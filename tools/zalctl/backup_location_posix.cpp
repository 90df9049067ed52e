/*
 * Picks the backup folder: an absolute XDG_STATE_HOME; else .local/state under HOME or under the
 * user's password-database home; else under the current folder.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "backup_location.h"

namespace zalctl {

std::string BackupDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zalconfig/backups";
  const char* home = std::getenv("HOME");
  std::string base = (home && home[0]) ? home : "";
  if (base.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  if (base.empty()) base = ".";
  return base + "/.local/state/zalconfig/backups";
}

}  // namespace zalctl
