#include "dialogs/display_units.h"

namespace zal {

std::uint32_t ToShown(std::uint32_t device, const DisplayUnit& unit) { return device / unit.devicePerShown; }

std::uint32_t ToDevice(std::uint32_t shown, const DisplayUnit& unit) { return shown * unit.devicePerShown; }

double ToShownFraction(std::uint32_t device, const DisplayUnit& unit) {
  // 1.0 / 10 is the double nearest to 0.1, so a threshold is tenths times 0.1.
  return device * (1.0 / unit.devicePerShown);
}

std::uint32_t ToDeviceFromFraction(double shown, const DisplayUnit& unit) {
  return static_cast<std::uint32_t>(shown * double(unit.devicePerShown));
}

}  // namespace zal
