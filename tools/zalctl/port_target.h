// Which devices a run talks to: the ports of --port, or the one the program's profile names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "options.h"
#include "platform/serial/port_names.h"
#include "values.h"

namespace zalctl {

struct PortTarget {
  std::string name;                   ///< "COM3", or the device path given
  int index = 0;                      ///< the port index the session uses
  std::optional<std::string> device;  ///< the device behind it, when it has one
  zal::PortDeviceResolver resolver;   ///< maps the session's port name to the device
  bool fromProfile = false;           ///< taken from the program's profile, not --port

  /// How messages name the port: "COM3 (/dev/ttyS2)", or the path.
  std::string Label() const;
};

/// The stable identity of the device behind `target`, as the core's DeviceIdentity gives it.
std::string DeviceIdentity(const PortTarget& target);

/// The program whose profile zalctl reads and whose [Ports] it follows.
inline constexpr std::string_view kProgramName = "ZalConfig";

/// A device path given as the port: the session's port name stands for it and no other.
PortTarget PathPort(const std::string& path);

/// The targets of a run. `given` are the --port values; without any, `probe` takes COM1 to
/// COM4 and the other commands the port saved in the profile at `profilePath` (which is
/// only read; on Windows, until it exists, the Windows folder's, as the program does).
/// COMn names map through the profile's [Ports] section, as in the program. Refuses names
/// that are neither COMn nor a path, and two names for one device.
zal::Result<std::vector<PortTarget>> ResolveTargets(const std::vector<std::string>& given,
                                                    Command command,
                                                    const std::string& profilePath);

}  // namespace zalctl
