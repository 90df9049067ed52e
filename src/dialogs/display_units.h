// The units in which the main dialog shows the device's values: seconds, milliseconds and
// minutes for times kept in milliseconds, volts for a threshold kept in tenths of a volt.
// Device values are cut, not rounded, on the way to the screen. Pure functions.
#pragma once

#include <cstdint>
#include <string_view>

namespace zal {

struct DisplayUnit {
  std::string_view text;         ///< as shown beside the field: "[s]"
  std::string_view words;        ///< as a screen reader says it: "seconds"
  std::uint32_t devicePerShown;  ///< device units in one displayed unit
};

inline constexpr DisplayUnit kSeconds{"[s]", "seconds", 1000};
inline constexpr DisplayUnit kMilliseconds{"[ms]", "milliseconds", 1};
inline constexpr DisplayUnit kMinutes{"[min]", "minutes", 60000};
inline constexpr DisplayUnit kVolts{"[V]", "volts", 10};

/// Whole displayed units in `device`, the rest cut off.
std::uint32_t ToShown(std::uint32_t device, const DisplayUnit& unit);
/// `shown` in device units; the caller has checked that the result fits.
std::uint32_t ToDevice(std::uint32_t shown, const DisplayUnit& unit);
/// A fractional display: tenths times 0.1, in double precision.
double ToShownFraction(std::uint32_t device, const DisplayUnit& unit);
/// Cut towards zero; the caller has checked that the result fits.
std::uint32_t ToDeviceFromFraction(double shown, const DisplayUnit& unit);

}  // namespace zal
