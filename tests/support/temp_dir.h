// A scratch directory of its own for one test, removed with its contents afterwards.
#pragma once

#include <filesystem>
#include <string_view>

namespace zal::test {

class TempDir {
 public:
  /// Creates a new, empty directory under the system's temporary directory.
  /// Throws std::runtime_error when it cannot.
  TempDir();
  /// Removes the directory and everything in it.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zal::test
