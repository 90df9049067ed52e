// Word that serial devices may have come or gone, for a list that follows adapters being
// plugged in and pulled.
#pragma once

#include <string>

#include "platform/serial/serial_devices.h"

namespace zal {

/// On Linux an inotify watch on the /dev of `roots` and on its serial/by-id folder (which
/// comes and goes with the first and last USB adapter). On Windows nothing: the system
/// tells the windows themselves (WM_DEVICECHANGE).
class DeviceWatch {
 public:
  explicit DeviceWatch(const SystemRoots& roots);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  /// A descriptor that turns readable when something changed; -1 where there is none.
  int Descriptor() const { return m_fd; }
  /// Reads what has happened, without waiting; true when a terminal's node or a link to
  /// one came, went or changed its owner or mode.
  bool TakeChanges();

 private:
  void WatchSerialFolders();

  int m_fd = -1;
  std::string m_dev;
  int m_devWatch = -1, m_serialWatch = -1, m_byIdWatch = -1;
};

}  // namespace zal
