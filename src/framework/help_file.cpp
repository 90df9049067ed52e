/*
 * Looks beside the executable first, then in the installed share folder, and returns the first
 * regular file found, absolute and normalised.
 */
#include "framework/help_file.h"

#include <filesystem>
#include <system_error>

namespace zal {

std::optional<std::string> FindHelpFile(const std::string& exePath, const std::string& helpName) {
  namespace fs = std::filesystem;
  // The non-throwing overloads are used, so a file that cannot be examined counts as absent.
  std::error_code ec;
  const fs::path exeDir = fs::absolute(fs::path(exePath), ec).parent_path();
  for (const fs::path& candidate : {exeDir / helpName, exeDir / "../share/zalconfig" / helpName}) {
    if (fs::is_regular_file(candidate, ec))
      return fs::absolute(candidate, ec).lexically_normal().string();
  }
  return std::nullopt;
}

}  // namespace zal
