#include "config/backups/device_identity.h"

#include <cctype>
#include <filesystem>

#include "platform/serial/serial_devices.h"

namespace zal {

std::string DeviceIdentity(const std::string& portName, const std::optional<std::string>& device) {
  if (!device) return portName;
#ifdef _WIN32
  // "\\.\COM12" and "COM12" are one port; the system's name is the one that stays.
  std::string name = *device;
  if (name.starts_with("\\\\.\\")) name.erase(0, 4);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path canonical = fs::canonical(*device, ec);
  if (ec) canonical = fs::absolute(*device, ec).lexically_normal();
  const std::string path = canonical.string();
  if (const SerialDevice* d = FindDeviceFor(FindSerialDevices(), path); d && !d->byId.empty())
    return d->byId;
  return path;
#endif
}

BackupHeader NewBackupHeader(std::string_view maker, const std::string& portName,
                             const std::optional<std::string>& device) {
  BackupHeader h;
  h.maker = std::string(maker);
  h.taken = TimeStampNow();
  h.port = portName;
  if (device) {
    // A relative name says nothing once the folder it was typed in is another.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*device, ec);
    h.device = ec ? *device : absolute.lexically_normal().string();
    if (const SerialDevice* d = FindDeviceFor(FindSerialDevices(), h.device))
      h.stableName = d->byId;
  }
  h.identity = DeviceIdentity(portName, device);
  return h;
}

}  // namespace zal
