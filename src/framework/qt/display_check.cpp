/*
 * Decides, before Qt starts, whether its chosen platform can reach a display: the platform comes
 * from the command line or QT_QPA_PLATFORM, each ';'-separated entry is stripped of its options
 * after ':' and checked against DISPLAY or WAYLAND_DISPLAY, and the first that passes decides.
 * With nothing chosen, either variable suffices.
 */
#include "framework/qt/display_check.h"

#include <cstdlib>
#include <string_view>

#include "framework/translation.h"

namespace zal {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value;
}

// The platform asked for on the command line (Qt takes "-platform" and "--platform"),
// else in the environment; empty when none is.
std::string ChosenPlatform(int argc, char* argv[]) {
  // i + 1 < argc keeps a trailing -platform with no value from reading past argv; the first match
  // wins.
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "-platform" || arg == "--platform") return argv[i + 1];
  }
  const char* env = std::getenv("QT_QPA_PLATFORM");
  return env ? env : "";
}

bool PlatformHasDisplay(std::string_view platform) {
  platform = platform.substr(0, platform.find(':'));  // "offscreen:fontengine=freetype"
  if (platform == "xcb") return Set("DISPLAY");
  if (platform.starts_with("wayland")) return Set("WAYLAND_DISPLAY");
  return true;
}

}  // namespace

bool DisplayAvailable(int argc, char* argv[]) {
  const std::string chosen = ChosenPlatform(argc, argv);
  if (chosen.empty()) return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
  std::string_view rest = chosen;
  while (true) {
    const std::size_t end = rest.find(';');
    // Empty entries, as in "xcb;;wayland" or after a trailing ';', are skipped rather than counted
    // as having a display.
    if (const std::string_view one = rest.substr(0, end); !one.empty() && PlatformHasDisplay(one))
      return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

std::string NoDisplayMessage(const std::string& appName) {
  return TrFormat(
      "%1: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so its "
      "window cannot be shown. Run it where there is one:\n"
      "  - on a desktop session: start it from a terminal there, or from the desktop's menu;\n"
      "  - over ssh: connect with  ssh -X host  (X forwarding) and start it there;\n"
      "  - with no screen at all: start a virtual one,  xvfb-run -a %1\n"
      "    (xvfb-run comes with the package xvfb).\n",
      {appName});
}

}  // namespace zal
