// A scratch directory of its own for one test, removed with its contents afterwards, and
// the whole-file reads and writes that tests do in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zal::test {

class TempDir {
 public:
  /// Creates a new, empty directory under the system's temporary directory.
  /// Throws std::runtime_error when it cannot.
  TempDir();
  /// Removes the directory and everything in it, also after a test took away its
  /// permissions.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// The whole content of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
/// Replaces the file at `path` with `text`.
void WriteFile(const std::filesystem::path& path, std::string_view text);

}  // namespace zal::test
