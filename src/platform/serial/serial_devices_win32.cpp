// The serial devices of a Windows system: the COM ports it knows.
#include "platform/serial/serial_devices.h"

#include <windows.h>

#include "platform/serial/com_ports_win32.h"
#include "platform/system/text_win32.h"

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

bool IsTerminalNode(const std::string& path) {
  // A DOS device name the system defines, "\\.\COM3" or "COM3"; asked without opening it.
  std::string name = path.starts_with("\\\\.\\") ? path.substr(4) : path;
  if (name.empty()) return false;
  wchar_t target[1024];
  return ::QueryDosDeviceW(WidenUtf8(name).c_str(), target, 1024) != 0;
}

}  // namespace zal
