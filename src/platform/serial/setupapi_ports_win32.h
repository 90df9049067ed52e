// The COM ports that Windows' device installer knows, with the names Device Manager shows
// (Windows only).
#pragma once

#include <string>
#include <vector>

namespace zal {

struct SetupApiPort {
  std::string portName;      ///< the device key's PortName, "COM7"
  std::string friendlyName;  ///< "USB Serial Port (COM7)"
  std::string manufacturer;  ///< "FTDI"
  std::string description;   ///< "USB Serial Port"
  std::string instanceId;    ///< "FTDIBUS\VID_0403+PID_6001+A1B2C3A\0000"
  std::string hardwareId;    ///< the first hardware id, "USB\VID_0403&PID_6001&REV_0600"
  std::string service;       ///< the driver's service, "FTDIBUS"
};

/// The present devices of the Ports class and of the COM port interface whose PortName is a
/// COM name (the class holds printer ports too), each once.
std::vector<SetupApiPort> ListSetupApiPorts();

}  // namespace zal
