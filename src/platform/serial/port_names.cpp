#include "platform/serial/port_names.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <charconv>
#include <climits>
#ifdef _WIN32
#include <filesystem>
#include <system_error>
#endif
#include <map>
#include <memory>
#include <mutex>

#include "platform/profile/profile.h"
#include "platform/system/text.h"
#ifdef _WIN32
#include "platform/system/text_win32.h"
#endif

namespace zal {
namespace {

#ifdef _WIN32
// What Windows says about a file: when its size or time of writing differs, the file may
// have changed (a profile saved by replacing it is written anew, so its time changes too).
struct FileStamp {
  int error = 0;  // the error's value; 0 when the file is there
  std::uintmax_t size = 0;
  std::filesystem::file_time_type mtime{};

  static FileStamp Of(const std::string& path) {
    namespace fs = std::filesystem;
    FileStamp s;
    std::error_code ec;
    const fs::path file(WidenUtf8(path));
    s.size = fs::file_size(file, ec);
    if (!ec) s.mtime = fs::last_write_time(file, ec);
    if (ec) s = FileStamp{ec.value() ? ec.value() : -1};
    return s;
  }
  bool operator==(const FileStamp& o) const {
    return error == o.error && size == o.size && mtime == o.mtime;
  }
};
#else
// What stat() says about a file: when any of it differs, the file may have changed.
struct FileStamp {
  int error = 0;  // stat's errno; 0 when the file is there
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};

  static FileStamp Of(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      s.error = errno;
      return s;
    }
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.mode = st.st_mode;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
  }
  bool operator==(const FileStamp& o) const {
    return error == o.error && dev == o.dev && ino == o.ino && mode == o.mode && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};
#endif

// The devices found for the names asked so far, and the file they were found in.
struct ResolvedPorts {
  std::mutex mutex;
  std::optional<FileStamp> stamp;
  std::map<std::string, std::optional<std::string>> devices;
};

}  // namespace

std::string PortName(int index) {
  return "COM" + std::to_string(static_cast<long long>(index) + 1);
}

std::optional<int> PortIndexFromName(std::string_view name) {
  if (name.size() < 4 || !EqualsIgnoringCase(name.substr(0, 3), "COM")) return std::nullopt;
  std::string_view digits = name.substr(3);
  long long number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  const long long index = number - 1;
  if (index < INT_MIN || index > INT_MAX) return std::nullopt;
  return static_cast<int>(index);
}

bool IsDevicePath(std::string_view port) {
#ifdef _WIN32
  return port.find_first_of("/\\:") != std::string_view::npos;
#else
  return port.find('/') != std::string_view::npos;
#endif
}

std::string Win32DevicePath(std::string_view device) {
  if (device.find_first_of("\\/:") != std::string_view::npos) return std::string(device);
  return "\\\\.\\" + std::string(device);
}

std::optional<std::string> ResolvePortDevice(const std::string& name, const ProfileFile* profile) {
  const std::optional<int> index = PortIndexFromName(name);
  if (!index || *index < 0) return std::nullopt;
  if (profile) {
    if (std::optional<std::string> entry = profile->GetString("Ports", name)) {
      if (entry->empty()) return std::nullopt;
#ifdef _WIN32
      return Win32DevicePath(*entry);
#else
      return entry;
#endif
    }
  }
#ifdef _WIN32
  return Win32DevicePath(PortName(*index));
#else
  return "/dev/ttyS" + std::to_string(*index);
#endif
}

PortDeviceResolver ProfilePortResolver(std::string profilePath) {
  auto ports = std::make_shared<ResolvedPorts>();
  return [path = std::move(profilePath), ports](const std::string& name) {
    // Taken before the file is read: a change after it shows at the next call.
    const FileStamp now = FileStamp::Of(path);
    const std::lock_guard<std::mutex> lock(ports->mutex);
    if (ports->stamp != now) {
      ports->devices.clear();
      ports->stamp = now;
    }
    if (const auto it = ports->devices.find(name); it != ports->devices.end()) return it->second;
    const ProfileFile profile(path);
    std::optional<std::string> device = ResolvePortDevice(name, &profile);
    ports->devices.emplace(name, device);
    return device;
  };
}

}  // namespace zal
