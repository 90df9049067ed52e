// Windows tells each top-level window of a device that came or went (WM_DEVICECHANGE):
// there is nothing to watch here.
#include "platform/serial/device_watch.h"

namespace zal {

DeviceWatch::DeviceWatch(const SystemRoots&) {}
DeviceWatch::~DeviceWatch() = default;
void DeviceWatch::WatchSerialFolders() {}
bool DeviceWatch::TakeChanges() { return true; }

}  // namespace zal
