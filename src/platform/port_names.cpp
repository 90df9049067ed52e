/*
 * Maps COM port names to zero-based indexes and back, and resolves a name to a device path through
 * an optional [Ports] section of a profile, falling back to /dev/ttyS<index>.
 */
#include "platform/port_names.h"

#include <charconv>
#include <climits>

#include "platform/profile.h"
#include "platform/text.h"

namespace zal {

std::string PortName(int index) {
  // Widened so that index INT_MAX gives COM2147483648 instead of overflowing.
  return "COM" + std::to_string(static_cast<long long>(index) + 1);
}

std::optional<int> PortIndexFromName(std::string_view name) {
  if (name.size() < 4 || !EqualsIgnoringCase(name.substr(0, 3), "COM")) return std::nullopt;
  std::string_view digits = name.substr(3);
  long long number = 0;
  // from_chars takes a leading minus, so COM0 gives -1 and COM-3 gives -4; ResolvePortDevice
  // rejects both.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  const long long index = number - 1;
  if (index < INT_MIN || index > INT_MAX) return std::nullopt;
  return static_cast<int>(index);
}

std::optional<std::string> ResolvePortDevice(const std::string& name, const ProfileFile* profile) {
  const std::optional<int> index = PortIndexFromName(name);
  if (!index || *index < 0) return std::nullopt;
  if (profile) {
    if (std::optional<std::string> entry = profile->GetString("Ports", name)) {
      // An entry with an empty value disables the port instead of falling back to /dev/ttyS.
      if (entry->empty()) return std::nullopt;
      return entry;
    }
  }
  // Example: COM2 with no [Ports] entry, or no usable profile, gives /dev/ttyS1.
  return "/dev/ttyS" + std::to_string(*index);
}

PortDeviceResolver ProfilePortResolver(std::string profilePath) {
  return [path = std::move(profilePath)](const std::string& name) {
    // The profile is reread on every call, so edits to it apply to the next lookup.
    const ProfileFile profile(path);
    return ResolvePortDevice(name, &profile);
  };
}

}  // namespace zal
