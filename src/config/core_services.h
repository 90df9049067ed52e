// What the core's users run on, owned by the front end and handed down: the program's
// application object owns one and gives it to its dialogs and their parameter set; zalctl
// gives each run a LinkContext and a CPortSetting of its own; tests build theirs per case.
// The core keeps none of these anywhere else.
#pragma once

#include <string>

#include "config/port_assignments.h"
#include "config/port_setting.h"
#include "link/transact.h"
#include "platform/serial/serial_devices.h"

namespace zal {

struct CoreServices {
  explicit CoreServices(CPortSetting& port) : portSetting(port) {}
  CoreServices(const CoreServices&) = delete;
  CoreServices& operator=(const CoreServices&) = delete;

  /// The port index that every session copies; its owner loads and saves it.
  CPortSetting& portSetting;
  /// The exchanges' port factory, message sink, observer and time-outs.
  LinkContext link;
  /// The devices assigned to COM names in this run, asked before the profile's [Ports].
  PortAssignments portAssignments;
  /// Where the serial devices are looked for: the system's own trees unless a test says.
  SystemRoots systemRoots;
  /// The profile whose [Ports] names the devices; empty for none.
  std::string profilePath;
};

}  // namespace zal
