/*
 * POSIX forms of the port-name helpers: a slash marks a path, and entries open unchanged.
 */
#include "platform/serial/port_names.h"

namespace zal {

bool IsDevicePath(std::string_view port) { return port.find('/') != std::string_view::npos; }

std::string SystemPortDevice(int index) { return "/dev/ttyS" + std::to_string(index); }

std::string DeviceToOpen(const std::string& entry) { return entry; }

}  // namespace zal
