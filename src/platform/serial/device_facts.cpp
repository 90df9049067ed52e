/*
 * Makes one line per serial device: its description, then ", also " and its by-id name when
 * present.
 */
#include "platform/serial/device_facts.h"

namespace zal {

std::vector<std::string> SerialDeviceLines(const std::vector<SerialDevice>& devices) {
  std::vector<std::string> out;
  for (const SerialDevice& d : devices)
    out.push_back(d.Description() + (d.byId.empty() ? "" : ", also " + d.byId));
  return out;
}

}  // namespace zal
