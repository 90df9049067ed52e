#include "config/port_assignments.h"

#include "config/ports_section.h"
#include "platform/profile/profile.h"

namespace zal {
namespace {
constexpr const char* kSection = "Ports";
}

void PortAssignments::Assign(const std::string& name, const std::string& device) {
  devices_[name] = device;
}

std::optional<std::string> PortAssignments::Assigned(const std::string& name) const {
  const auto it = devices_.find(name);
  if (it == devices_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> PortAssignments::Resolve(const std::string& name,
                                                    const ProfileFile* profile) const {
  if (const std::optional<std::string> device = Assigned(name))
    return device->empty() ? ResolvePortDevice(name, nullptr) : device;
  return ResolvePortDevice(name, profile);
}

Result<void> PortAssignments::Save(ProfileFile& profile) const {
  Result<void> first;
  for (const auto& [name, device] : devices_) {
    // Without its entry the name is its default device again.
    Result<void> saved = device.empty() ? profile.RemoveEntry(kSection, name)
                                        : profile.WriteString(kSection, name, device);
    if (first.ok() && !saved.ok()) first = std::move(saved);
  }
  return first;
}

PortDeviceResolver AssignedPortResolver(std::string profilePath,
                                        const PortAssignments& assignments) {
  // The profile's [Ports] through the resolver that reads the file again only when it has
  // changed, so that an exchange does not open the profile.
  PortDeviceResolver fromProfile = ProfilePortResolver(std::move(profilePath));
  return [fromProfile, &assignments](const std::string& name) -> std::optional<std::string> {
    if (const std::optional<std::string> device = assignments.Assigned(name))
      return device->empty() ? ResolvePortDevice(name, nullptr) : device;
    return fromProfile(name);
  };
}

}  // namespace zal
