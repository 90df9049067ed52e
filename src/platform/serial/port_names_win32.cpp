/*
 * Windows port-name helpers: a slash, backslash or colon marks a path, and names open through the
 * device namespace.
 */
#include "platform/serial/port_names.h"

namespace zal {

bool IsDevicePath(std::string_view port) {
  return port.find_first_of("/\\:") != std::string_view::npos;
}

std::string SystemPortDevice(int index) { return Win32DevicePath(PortName(index)); }

std::string DeviceToOpen(const std::string& entry) { return Win32DevicePath(entry); }

}  // namespace zal
