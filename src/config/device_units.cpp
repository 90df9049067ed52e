/*
 * Maps each device unit to its words and to the units a value may be written in, and converts
 * between device values and shown values by the unit's devicePerUnit factor.
 */
#include "config/device_units.h"

#include <array>

namespace zal {

const DeviceUnitWords& WordsOf(DeviceUnit unit) {
  static constexpr DeviceUnitWords kMs{"ms", "milliseconds", "or in s, min"};
  static constexpr DeviceUnitWords kTenths{"tenths of a volt", "tenths of a volt",
                                           "or volts with V, as in 7.2V"};
  static constexpr DeviceUnitWords kNone{"", "", ""};
  switch (unit) {
    case DeviceUnit::Milliseconds: return kMs;
    case DeviceUnit::TenthsOfVolt: return kTenths;
    case DeviceUnit::None: return kNone;
  }
  // Reached only by a DeviceUnit value outside the three enumerators.
  return kNone;
}

std::span<const ValueUnit> UnitsOf(DeviceUnit unit) {
  static constexpr std::array kTime = {kMilliseconds, kSeconds, kMinutes};
  static constexpr std::array kVolt = {kVolts};
  switch (unit) {
    case DeviceUnit::Milliseconds: return kTime;
    case DeviceUnit::TenthsOfVolt: return kVolt;
    case DeviceUnit::None: return {};
  }
  return {};
}

std::uint32_t ToShown(std::uint32_t device, const ValueUnit& unit) {
  // Integer division cuts: 125000 ms in kSeconds is 125.
  return device / unit.devicePerUnit;
}

std::uint32_t ToDevice(std::uint32_t shown, const ValueUnit& unit) {
  // Unchecked multiplication, so an oversized `shown` wraps around.
  return shown * unit.devicePerUnit;
}

double ToShownFraction(std::uint32_t device, const ValueUnit& unit) {
  // 1.0 / 10 is the double nearest to 0.1, so a threshold is tenths times 0.1.
  return device * (1.0 / unit.devicePerUnit);
}

std::uint32_t ToDeviceFromFraction(double shown, const ValueUnit& unit) {
  // The cast cuts towards zero: 7.25 V is 72.5 tenths, stored as 72.
  return static_cast<std::uint32_t>(shown * double(unit.devicePerUnit));
}

}  // namespace zal
