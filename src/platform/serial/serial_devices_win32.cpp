// The serial devices of a Windows system: the COM ports it knows.
#include "platform/serial/serial_devices.h"

#include "platform/serial/com_ports_win32.h"

namespace zal {

// Windows has no sysfs: `roots` stand for nothing there. The driver's device
// ("\Device\Serial0") is all Windows tells of a port without asking its driver.
std::vector<SerialDevice> FindSerialDevices(const SystemRoots&) {
  std::vector<SerialDevice> out;
  for (const ComPortInfo& p : ListComPorts()) {
    SerialDevice d;
    d.path = p.name;
    d.driver = p.target;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace zal
