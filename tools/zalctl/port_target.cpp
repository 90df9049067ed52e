/*
 * Turns the --port values, or the profile when there are none, into the devices a run talks to. A
 * COMn name goes through NamedPort, which asks the profile's resolver for its device. A device
 * path goes through PathPort, whose resolver answers only the session's first port name.
 * ResolveTargets builds the list, then refuses it when two entries share a name or a device.
 */
#include "port_target.h"

#include <filesystem>

#include "config/backups/device_identity.h"
#include "config/port_setting.h"
#include "config/ports_section.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/serial_devices.h"

namespace zalctl {
namespace {

PortTarget NamedPort(int index, const std::string& profilePath) {
  PortTarget t;
  t.name = zal::PortName(index);
  t.index = index;
  t.resolver = zal::ProfilePortResolver(profilePath);
  // device stays empty when the resolver maps the name to nothing.
  t.device = t.resolver(t.name);
  return t;
}

}  // namespace

PortTarget PathPort(const std::string& path) {
  PortTarget t;
  t.name = path;
  t.index = 0;
  t.device = path;
  // The session names its port COM1; that name stands for this device and no other.
  t.resolver = [path, name = zal::PortName(0)](const std::string& n) -> std::optional<std::string> {
    if (n == name) return path;
    return std::nullopt;
  };
  return t;
}

std::string PortTarget::Label() const {
  // A path already names the device, and a COM name with no device has nothing to add in brackets.
  if (zal::IsDevicePath(name) || !device) return name;
  return name + " (" + *device + ")";
}

std::string DeviceIdentity(const PortTarget& t) { return zal::DeviceIdentity(t.name, t.device); }

zal::Result<std::vector<PortTarget>> ResolveTargets(const std::vector<std::string>& given,
                                                    Command command,
                                                    const std::string& profilePath) {
  std::vector<PortTarget> targets;
  if (given.empty()) {
    if (command == Command::Probe) {
      // A probe without --port tries indexes 0 to 3, whatever the profile saved.
      for (int i = 0; i < 4; ++i) targets.push_back(NamedPort(i, profilePath));
    } else {
      zal::CPortSetting setting;
      setting.Load(zal::ProfileFile(zal::ProfileToLoad(profilePath, kProgramName)));
      // Only the saved port index is read from the profile; fromProfile records that it was not
      // given with --port.
      targets.push_back(NamedPort(setting.m_nPort, profilePath));
      targets.back().fromProfile = true;
    }
    return targets;
  }

  for (const std::string& name : given) {
    if (zal::IsDevicePath(name)) {
      targets.push_back(PathPort(name));
      continue;
    }
    const std::optional<int> index = zal::PortIndexFromName(name);
    // A negative index is refused, as is any name that is neither COMn nor a path.
    if (index && *index >= 0) {
      targets.push_back(NamedPort(*index, profilePath));
      continue;
    }
    std::string message = "--port " + Shown(name) +
                          ": expected COM1, COM2, ... or a device path such as " +
                          zal::kDevicePathExample;
    std::error_code ec;
    // A bare name such as ttyUSB0 that exists under /dev gets a hint; if exists fails, ec takes
    // the error and the message goes without the hint.
    if (std::filesystem::exists("/dev/" + name, ec)) message += "; did you mean /dev/" + name + "?";
    return zal::BadInput(message);
  }

  // Each pair is checked once, with j before i. given and targets share indexes, since each name
  // adds exactly one target. Two paths that differ as text but have one DeviceIdentity count as
  // one device.
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const bool sameName = targets[i].name == targets[j].name;
      const bool sameDevice = targets[i].device && targets[j].device &&
                              (*targets[i].device == *targets[j].device ||
                               DeviceIdentity(targets[i]) == DeviceIdentity(targets[j]));
      if (sameName || sameDevice)
        return zal::BadInput("--port " + given[j] + " and --port " + given[i] +
                             " are the same device: give each port once");
    }
  return targets;
}

}  // namespace zalctl
