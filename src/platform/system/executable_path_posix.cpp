/*
 * Reads the /proc/self/exe link for the executable's path, and returns empty when the link cannot
 * be read.
 */
#include "platform/system/executable_path.h"

#include <filesystem>

namespace zal {

std::string RunningExecutablePath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace zal
