/*
 * Derives a parameter's accepted entries and device values from its shown unit, if any, and its
 * member's largest value. The device bounds come from converting the entry bounds with the same
 * conversions the dialog uses, and the texts shown to the user come from those conversions too.
 */
#include "config/accepted_range.h"

#include <algorithm>
#include <charconv>

namespace zal {
namespace {

std::string Number(double value) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  // Formats like %.15g, so 7.2 prints as 7.2; the result is empty if the buffer is too small.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

double AcceptedRange::MaxEntry(std::uint32_t memberMax) const {
  // Without a unit the member's own largest value bounds the entry, and maxShown is not applied.
  if (!shown) return memberMax;
  // A whole-number field takes whole shown units that fit the member; a fractional one
  // anything up to the member's largest value.
  const double fits =
      fractional ? memberMax / double(shown->devicePerUnit) : double(ToShown(memberMax, *shown));
  return std::min(fits, double(maxShown));
}

std::uint32_t AcceptedRange::MinDevice() const {
  return shown ? ToDevice(minShown, *shown) : minShown;
}

std::uint32_t AcceptedRange::MaxDevice(std::uint32_t memberMax) const {
  if (!shown) return memberMax;
  const double entry = MaxEntry(memberMax);
  // The whole-number branch converts an entry that MaxEntry has already bounded by the member and
  // maxShown.
  return fractional ? ToDeviceFromFraction(entry, *shown)
                    : ToDevice(static_cast<std::uint32_t>(entry), *shown);
}

std::string AcceptedRange::Shown(std::uint32_t device) const {
  if (!shown) return std::to_string(device);
  return (fractional ? Number(ToShownFraction(device, *shown))
                     : std::to_string(ToShown(device, *shown))) +
         " " + std::string(shown->symbol);
}

std::string AcceptedRange::Words(std::uint32_t memberMax) const {
  const std::string unit = shown ? " " + std::string(shown->symbol) : "";
  return Number(MinEntry()) + unit + " to " + Number(MaxEntry(memberMax)) + unit;
}

}  // namespace zal
