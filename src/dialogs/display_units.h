// The main dialog's number fields in their units (config/device_units.h): seconds,
// milliseconds and minutes for times kept in milliseconds, volts for a threshold kept in
// tenths of a volt. Device values are cut, not rounded, on the way to the screen. Pure
// functions.
#pragma once

#include <cstdint>
#include <string>

#include "config/device_units.h"

namespace zal {

/// The unit as shown beside its field: "[s]".
std::string UnitLabel(const ValueUnit& unit);

/// Whole displayed units in `device`, the rest cut off.
std::uint32_t ToShown(std::uint32_t device, const ValueUnit& unit);
/// `shown` in device units; the caller has checked that the result fits.
std::uint32_t ToDevice(std::uint32_t shown, const ValueUnit& unit);
/// A fractional display: tenths times 0.1, in double precision.
double ToShownFraction(std::uint32_t device, const ValueUnit& unit);
/// Cut towards zero; the caller has checked that the result fits.
std::uint32_t ToDeviceFromFraction(double shown, const ValueUnit& unit);

}  // namespace zal
