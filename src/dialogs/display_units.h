// The main dialog's number fields in their units (config/device_units.h): seconds,
// milliseconds and minutes for times kept in milliseconds, volts for a threshold kept in
// tenths of a volt. The conversions are the core's, which zalctl's ranges follow too.
#pragma once

#include <string>

#include "config/device_units.h"

namespace zal {

/// The unit as shown beside its field: "[s]".
std::string UnitLabel(const ValueUnit& unit);

}  // namespace zal
