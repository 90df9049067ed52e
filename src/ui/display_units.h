// How the main dialog shows the device's values: milliseconds as whole seconds or minutes
// (cut, not rounded), tenths of a volt as volts. Pure functions, shared by the dialog's
// conversions and their tests.
#pragma once

#include <cstdint>

namespace zal::units {

/// Whole seconds in `ms`, the rest cut off.
std::uint32_t MsToSeconds(std::uint32_t ms);
/// Whole minutes in `ms`, the rest cut off.
std::uint32_t MsToMinutes(std::uint32_t ms);
/// `seconds` in milliseconds; the caller has checked that the result fits.
std::uint32_t SecondsToMs(std::uint32_t seconds);
/// `minutes` in milliseconds; the caller has checked that the result fits.
std::uint32_t MinutesToMs(std::uint32_t minutes);
/// The threshold in volts: tenths times 0.1.
double TenthsToVolts(std::uint16_t tenths);
/// Volts in whole tenths, cut towards zero; the caller has checked 0 <= volts <= 6553.5.
std::uint16_t VoltsToTenths(double volts);

}  // namespace zal::units
