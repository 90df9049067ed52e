#include "platform/port_names.h"

#include <charconv>
#include <climits>

#include "platform/profile.h"
#include "platform/text.h"

namespace zal {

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
  return [path = std::move(profilePath)](const std::string& name) {
    const ProfileFile profile(path);
    return ResolvePortDevice(name, &profile);
  };
}

}  // namespace zal
