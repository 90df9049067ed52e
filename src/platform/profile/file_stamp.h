// What the system says about a file, so that a reader can tell that it may have changed
// without reading it.
#pragma once

#include <cstdint>
#include <string>

namespace zal {

/// When any of it differs between two looks, the file may have changed (a profile saved by
/// replacing it is a new file, with new times).
struct FileStamp {
  int error = 0;  ///< why the file could not be looked at (errno, a Win32 code); 0 when it is there
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t mode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  ///< nanoseconds, of the system's own clock
  std::int64_t changed = 0;   ///< nanoseconds; 0 where the system does not tell

  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path`, through symbolic links.
FileStamp StampOf(const std::string& path);

}  // namespace zal
