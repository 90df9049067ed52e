/*
 * Converts with integer division, which drops remainders, and plain multiplication, leaving range
 * checks to the callers.
 */
#include "ui/display_units.h"

namespace zal::units {

std::uint32_t MsToSeconds(std::uint32_t ms) { return ms / 1000; }
std::uint32_t MsToMinutes(std::uint32_t ms) { return ms / 60000; }
std::uint32_t SecondsToMs(std::uint32_t seconds) { return seconds * 1000; }
std::uint32_t MinutesToMs(std::uint32_t minutes) { return minutes * 60000; }
double TenthsToVolts(std::uint16_t tenths) { return tenths * 0.1; }
// The cast cuts the fraction: 12.39 V gives 123.9, stored as 123.
std::uint16_t VoltsToTenths(double volts) { return static_cast<std::uint16_t>(volts * 10.0); }

}  // namespace zal::units
