// The serial devices of a Windows system: the COM ports its device installer knows, by
// the names Device Manager gives them, and those it does not (a port a driver entered
// only in SERIALCOMM, a DOS device name such as Wine's dosdevices links).
#include "platform/serial/serial_devices.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "platform/serial/com_ports_win32.h"
#include "platform/serial/hardware_id.h"
#include "platform/serial/port_names.h"
#include "platform/serial/setupapi_ports_win32.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

SerialDevice DeviceFromSetupApi(const SetupApiPort& p) {
  SerialDevice d;
  d.path = p.portName;
  d.friendlyName = p.friendlyName;
  d.manufacturer = p.manufacturer;
  d.product = p.description;
  d.driver = p.service;
  HardwareIdentity id = ParseHardwareId(p.instanceId);
  if (id.vendorId.empty()) id = ParseHardwareId(p.hardwareId);
  d.vendorId = id.vendorId;
  d.productId = id.productId;
  d.serial = id.serial;
  return d;
}

}  // namespace

// Windows has no sysfs: `roots` stand for nothing there.
std::vector<SerialDevice> FindSerialDevices(const SystemRoots&) {
  std::vector<SerialDevice> out;
  std::set<std::string> listed;
  for (const SetupApiPort& p : ListSetupApiPorts())
    if (listed.insert(p.portName).second) out.push_back(DeviceFromSetupApi(p));
  // The driver's device ("\Device\Serial0") is all Windows tells of the others without
  // asking their drivers.
  for (const ComPortInfo& p : ListComPorts()) {
    if (listed.count(p.name)) continue;
    SerialDevice d;
    d.path = p.name;
    d.driver = p.target;
    out.push_back(std::move(d));
  }
  std::ranges::sort(out, {},
                    [](const SerialDevice& d) { return PortIndexFromName(d.path).value_or(0); });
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
