#include "config/ports_section.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/profile/file_stamp.h"
#include "platform/profile/profile.h"

namespace zal {
namespace {

// The devices found for the names asked so far, and the file they were found in.
struct ResolvedPorts {
  std::mutex mutex;
  std::optional<FileStamp> stamp;
  std::map<std::string, std::optional<std::string>> devices;
};

}  // namespace

std::optional<std::string> ResolvePortDevice(const std::string& name, const ProfileFile* profile) {
  const std::optional<int> index = PortIndexFromName(name);
  if (!index || *index < 0) return std::nullopt;
  if (profile) {
    if (std::optional<std::string> entry = profile->GetString("Ports", name)) {
      if (entry->empty()) return std::nullopt;
      return DeviceToOpen(*entry);
    }
  }
  return SystemPortDevice(*index);
}

PortDeviceResolver ProfilePortResolver(std::string profilePath) {
  auto ports = std::make_shared<ResolvedPorts>();
  return [path = std::move(profilePath), ports](const std::string& name) {
    // Taken before the file is read: a change after it shows at the next call.
    const FileStamp now = StampOf(path);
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
