// What Windows tells about a port that did not open: the COM ports it knows, and nothing
// about who holds one.
#include "platform/serial/device_facts.h"

namespace zal {

DeviceFacts GatherFacts(const OpenError& error, const std::string& profilePath,
                        const SystemRoots& roots, TextLookUp lookUp) {
  DeviceFacts f;
  f.profilePath = profilePath;
  f.windows = true;
  if (error.failure == OpenFailure::NoSuchDevice)
    f.serialDevices = SerialDeviceLines(FindSerialDevices(roots), lookUp);
  return f;
}

// Windows has no ModemManager, and zalctl looks for no other process by name there.
std::vector<int> ProcessesNamed(const std::string&) { return {}; }

bool ModemManagerRunning() { return false; }

}  // namespace zal
