// The units of the device's values, and the units people write and read them in: the one
// place for their names and words, which zalctl's input and messages, the configuration
// text's ranges and the main dialog's fields all take from here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zal {

/// What a parameter's device value counts.
enum class DeviceUnit { Milliseconds, TenthsOfVolt, None };

/// A unit that people give and read values in, scaled to a device unit.
struct ValueUnit {
  std::string_view symbol;      ///< after a number and beside a field: "s"
  std::string_view words;       ///< as a screen reader says it: "seconds"
  DeviceUnit deviceUnit;        ///< the device unit it scales
  std::uint32_t devicePerUnit;  ///< device units in one of it
};

inline constexpr ValueUnit kMilliseconds{"ms", "milliseconds", DeviceUnit::Milliseconds, 1};
inline constexpr ValueUnit kSeconds{"s", "seconds", DeviceUnit::Milliseconds, 1000};
inline constexpr ValueUnit kMinutes{"min", "minutes", DeviceUnit::Milliseconds, 60000};
inline constexpr ValueUnit kVolts{"V", "volts", DeviceUnit::TenthsOfVolt, 10};

/// A device unit in words.
struct DeviceUnitWords {
  std::string_view name;        ///< in ranges and messages: "ms"; empty for a bare number
  std::string_view inWords;     ///< what a bare number counts: "milliseconds"; empty: nothing
  std::string_view otherUnits;  ///< the units a value may be given in instead, in words:
                                ///< "or in s, min"; empty where there are none
};

const DeviceUnitWords& WordsOf(DeviceUnit unit);

/// The units a value in `unit` may be given in besides a bare number of device units.
std::span<const ValueUnit> UnitsOf(DeviceUnit unit);

// Device values in a shown unit and back, as the main dialog converts them: device values
// are cut, not rounded, on the way to the screen.

/// Whole shown units in `device`, the rest cut off.
std::uint32_t ToShown(std::uint32_t device, const ValueUnit& unit);
/// `shown` in device units; the caller has checked that the result fits.
std::uint32_t ToDevice(std::uint32_t shown, const ValueUnit& unit);
/// A fractional display: tenths times 0.1, in double precision.
double ToShownFraction(std::uint32_t device, const ValueUnit& unit);
/// Cut towards zero; the caller has checked that the result fits.
std::uint32_t ToDeviceFromFraction(double shown, const ValueUnit& unit);

}  // namespace zal
