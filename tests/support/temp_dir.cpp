/*
 * Creates a unique scratch directory with mkdtemp and removes it recursively on destruction. Whole
 * files are read and written in binary mode.
 */
#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zal::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zaltest.XXXXXX").string();
  // mkdtemp fills in the six X's in place, so it needs the string's writable buffer, which then
  // holds the created path.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary directory: " +
                             std::string(std::strerror(errno)));
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Giving the owner all permissions back first lets remove_all enter a directory a test locked.
  // Errors are ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace zal::test
