// What every system shares of its serial devices: their description, and which of them
// a path stands for.
#include "platform/serial/serial_devices.h"

#include "platform/serial/port_names.h"

#include <filesystem>
#include <system_error>

namespace zal {
namespace fs = std::filesystem;

// Builds one line from the path, friendly name, maker and product, serial number, IDs and driver,
// leaving out each part that is empty.
std::string SerialDevice::Description(TextLookUp lookUp) const {
  std::string what = manufacturer;
  // Device Manager's name mostly begins with the device's description: said once.
  if (!product.empty() && !friendlyName.starts_with(product))
    what += (what.empty() ? "" : " ") + product;
  std::string s;
  if (friendlyName.empty()) {
    if (what.empty())
      what = vendorId.empty() ? Say(lookUp, "serial port") : Say(lookUp, "USB serial adapter");
    s = path + ": " + what;
  } else {
    // A friendly name that already holds the path, such as "USB Serial Port (COM7)" for COM7, is
    // not prefixed with the path again.
    s = friendlyName.find(path) == std::string::npos ? path + ": " + friendlyName : friendlyName;
    if (!what.empty()) s += ", " + what;
  }
  if (!serial.empty()) s += ", " + Say(lookUp, "serial %1", {serial});
  std::string detail;
  if (!vendorId.empty()) detail = vendorId + ":" + productId;
  if (!driver.empty()) detail += (detail.empty() ? "" : ", ") + driver;
  if (!detail.empty()) s += " (" + detail + ")";
  return s;
}

bool DevicePresent(const std::vector<SerialDevice>& found, const std::string& path) {
  // A path not in the list still counts when it is a terminal node, as a pseudo-terminal is.
  return FindDeviceFor(found, path) || IsTerminalNode(path);
}

const SerialDevice* FindDeviceFor(const std::vector<SerialDevice>& found, const std::string& path) {
  for (const SerialDevice& d : found) {
    if (d.path == path || (!d.byId.empty() && d.byId == path)) return &d;
#ifdef _WIN32
    // COM3 opens as \\.\COM3.
    if (Win32DevicePath(d.path) == path) return &d;
#endif
  }
  // Without an exact match, links are resolved: a path and a device that canonicalise to the same
  // file match, and a path that cannot be resolved matches nothing.
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec) return nullptr;
  for (const SerialDevice& d : found) {
    std::error_code ec2;
    if (fs::canonical(d.path, ec2) == real && !ec2) return &d;
  }
  return nullptr;
}

std::vector<std::string> SerialDeviceLines(const std::vector<SerialDevice>& devices,
                                           TextLookUp lookUp) {
  std::vector<std::string> out;
  for (const SerialDevice& d : devices)
    out.push_back(d.Description(lookUp) +
                  (d.byId.empty() ? "" : ", " + Say(lookUp, "also %1", {d.byId})));
  return out;
}

}  // namespace zal
