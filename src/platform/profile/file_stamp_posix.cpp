/*
 * Fills a FileStamp from stat, which follows symbolic links; when stat fails only error is set and
 * the other fields stay 0.
 */
#include "platform/profile/file_stamp.h"

#include <sys/stat.h>

#include <cerrno>

namespace zal {
namespace {
std::int64_t Nanoseconds(const timespec& t) {
  // Example: 2 s and 500 ns give 2000000500.
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    s.error = errno;
    return s;
  }
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.mode = st.st_mode;
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modified = Nanoseconds(st.st_mtim);
  s.changed = Nanoseconds(st.st_ctim);
  return s;
}

}  // namespace zal
