#include "platform/profile/file_stamp.h"

#include <filesystem>
#include <system_error>

#include "platform/system/text_win32.h"

namespace zal {

// Windows tells a file's size and time of writing; a profile saved by replacing it is
// written anew, so its time changes too.
FileStamp StampOf(const std::string& path) {
  namespace fs = std::filesystem;
  FileStamp s;
  std::error_code ec;
  const fs::path file(WidenUtf8(path));
  s.size = fs::file_size(file, ec);
  if (!ec) s.modified = fs::last_write_time(file, ec).time_since_epoch().count();
  if (ec) s = FileStamp{ec.value() ? ec.value() : -1};
  return s;
}

}  // namespace zal
