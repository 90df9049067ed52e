// The COM ports that Windows knows (Windows only).
#pragma once

#include <string>
#include <vector>

namespace zal {

struct ComPortInfo {
  std::string name;    ///< "COM3"
  std::string target;  ///< what it stands for: the driver's device ("\Device\Serial0") or path
  bool fromRegistry = false;  ///< listed under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM
};

/// The COM ports of this system, in the order of their numbers: the serial devices that
/// the drivers enter in the registry, and every COMn that the DOS device names hold.
std::vector<ComPortInfo> ListComPorts();

}  // namespace zal
