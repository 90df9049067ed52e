#include "platform/profile/profile_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zal {

std::string ConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string base = (home && home[0]) ? home : "";
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  }
  if (base.empty()) base = ".";
  return base + "/.config";
}

std::string ProfilePath(std::string_view appName) {
  return ConfigDirectory() + "/" + std::string(appName) + ".INI";
}

// No older place to fall back on: the profile has always been in the configuration directory.
std::string ProfileToLoad(const std::string& profilePath, std::string_view) { return profilePath; }

}  // namespace zal
