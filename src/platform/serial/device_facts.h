// What the system tells about a serial device that did not open: who holds it, its group
// and mode, the serial devices that do exist. The facts only; config/open_diagnosis.h puts
// them into words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_port.h"

namespace zal {

struct ProcessInfo {
  int pid;
  std::string command;
};

/// What the system tells about a device that did not open; gathered apart from the
/// wording so that the wording can be checked with facts of a test's own.
struct DeviceFacts {
  std::vector<std::string> serialDevices;  ///< the serial devices that exist, one line each
  std::optional<std::string> group;        ///< the device's group
  std::string mode;                        ///< "crw-rw----"
  std::string user;                        ///< who we run as
  bool groupGrantsAccess = false;          ///< the group may read and write the device
  bool memberOfGroup = false;              ///< listed in the group database...
  bool groupInSession = false;             ///< ...and this process has the group
  std::vector<ProcessInfo> holders;        ///< processes that lock the device, or have it open
  bool holdersLock = false;                ///< the holders hold its lock
  bool holdersComplete = true;             ///< every process could be looked at
  bool modemManager = false;               ///< ModemManager runs, and may probe new adapters
  std::string profilePath;                 ///< where [Ports] maps COMn names
  bool windows = false;                    ///< the system is Windows, which names no holder
};

/// Looks at the device of `error` and at the system's serial devices, whose lines have
/// their words through `lookUp` (English when null).
DeviceFacts GatherFacts(const OpenError& error, const std::string& profilePath,
                        const SystemRoots& roots = {}, TextLookUp lookUp = nullptr);

/// ModemManager is running: it opens newly plugged adapters to probe them with modem
/// commands, which keeps them busy for a while and puts bytes on the line.
bool ModemManagerRunning();

/// The processes whose command is `command` (as /proc/PID/comm has it), by process id.
std::vector<int> ProcessesNamed(const std::string& command);

}  // namespace zal
