// Why a port did not open, in words that say what to do about it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "port_target.h"

namespace zalctl {

struct ProcessInfo {
  int pid;
  std::string command;
};

/// What the system tells about a device that did not open; gathered apart from the
/// wording so that the wording can be checked with facts of a test's own.
struct DeviceFacts {
  std::vector<std::string> serialDevices;  ///< the serial devices that exist ("a -> b" for links)
  std::optional<std::string> group;        ///< the device's group
  std::string mode;                        ///< "crw-rw----"
  std::string user;                        ///< who we run as
  bool groupGrantsAccess = false;          ///< the group may read and write the device
  bool memberOfGroup = false;              ///< listed in the group database...
  bool groupInSession = false;             ///< ...and this process has the group
  std::vector<ProcessInfo> holders;        ///< processes that lock the device, or have it open
  bool holdersLock = false;                ///< the holders hold its lock
  bool holdersComplete = true;             ///< every process could be looked at
  std::string profilePath;                 ///< where [Ports] maps COMn names
  bool windows = false;                    ///< the system is Windows, which names no holder
};

/// Looks at the device of `error` and at the system's serial devices.
DeviceFacts GatherFacts(const zal::OpenError& error, const std::string& profilePath);

/// Several lines, the first naming the port and the failure; no trailing newline.
std::string ExplainOpenError(const PortTarget& port, const zal::OpenError& error,
                             const DeviceFacts& facts);

/// The serial devices on this system: /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS* (those with
/// a UART behind them, where sysfs tells) and /dev/serial/by-id/*; on Windows the COM
/// ports it knows.
std::vector<std::string> ListSerialDevices();

}  // namespace zalctl
