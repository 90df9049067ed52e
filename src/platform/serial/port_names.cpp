#include "platform/serial/port_names.h"

#include <charconv>
#include <climits>

#include "platform/system/text.h"

namespace zal {

std::string PortName(int index) {
  return "COM" + std::to_string(static_cast<long long>(index) + 1);
}

std::optional<int> PortIndexFromName(std::string_view name) {
  if (name.size() < 4 || !EqualsIgnoringCase(name.substr(0, 3), "COM")) return std::nullopt;
  std::string_view digits = name.substr(3);
  long long number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  const long long index = number - 1;
  if (index < INT_MIN || index > INT_MAX) return std::nullopt;
  return static_cast<int>(index);
}

std::string Win32DevicePath(std::string_view device) {
  if (device.find_first_of("\\/:") != std::string_view::npos) return std::string(device);
  return "\\\\.\\" + std::string(device);
}

}  // namespace zal
