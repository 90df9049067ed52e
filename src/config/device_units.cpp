#include "config/device_units.h"

#include <array>

namespace zal {

const DeviceUnitWords& WordsOf(DeviceUnit unit) {
  static constexpr DeviceUnitWords kMs{"ms", "or in s, min"};
  static constexpr DeviceUnitWords kTenths{"tenths of a volt", "or volts with V, as in 7.2V"};
  static constexpr DeviceUnitWords kNone{"", ""};
  switch (unit) {
    case DeviceUnit::Milliseconds: return kMs;
    case DeviceUnit::TenthsOfVolt: return kTenths;
    case DeviceUnit::None: return kNone;
  }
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

}  // namespace zal
