#include "dialogs/display_units.h"

namespace zal {

std::string UnitLabel(const ValueUnit& unit) { return "[" + std::string(unit.symbol) + "]"; }

std::uint32_t ToShown(std::uint32_t device, const ValueUnit& unit) { return device / unit.devicePerUnit; }

std::uint32_t ToDevice(std::uint32_t shown, const ValueUnit& unit) { return shown * unit.devicePerUnit; }

double ToShownFraction(std::uint32_t device, const ValueUnit& unit) {
  // 1.0 / 10 is the double nearest to 0.1, so a threshold is tenths times 0.1.
  return device * (1.0 / unit.devicePerUnit);
}

std::uint32_t ToDeviceFromFraction(double shown, const ValueUnit& unit) {
  return static_cast<std::uint32_t>(shown * double(unit.devicePerUnit));
}

}  // namespace zal
