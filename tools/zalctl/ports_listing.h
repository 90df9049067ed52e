// zalctl ports: the serial devices found, the COM name each one stands for under the
// profile's [Ports], the COM names that stand for nothing present, and whether this user
// may open each device.
#pragma once

#include <string>
#include <vector>

#include "platform/serial/serial_devices.h"

namespace zalctl {

struct PortsListing {
  struct Device {
    zal::SerialDevice device;
    std::vector<std::string> comNames;  ///< "COM1", ...: the names that stand for it
    bool mayOpen = false;               ///< this user may read and write it
    std::string refusal;                ///< why not, when not: "group dialout, crw-rw----"
    /// Found as the device of a COM name only: a terminal of no serial family the system
    /// lists (a simulator's pseudo-terminal, any other tty), present all the same.
    bool unlisted = false;
  };
  struct Absent {
    std::string comName;
    std::string device;  ///< what the name stands for; empty when nothing
  };
  std::string profilePath;
  std::vector<Device> devices;
  std::vector<Absent> absent;  ///< COM names whose device is not present
  bool modemManager = false;
};

/// COM1 to COM4 and every COMn entry of [Ports] in the profile at `profilePath`, matched
/// against the devices found under `roots`.
PortsListing ListPorts(const std::string& profilePath, const zal::SystemRoots& roots = {});

std::string PortsText(const PortsListing& listing);
/// One JSON object, one line, no line ending.
std::string PortsJson(const PortsListing& listing);

}  // namespace zalctl
