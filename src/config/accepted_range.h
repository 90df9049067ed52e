// The values the program accepts for a parameter, as its main dialog takes them: an entry
// in the unit the dialog shows, within the range that the dialog validates and what the
// device member holds, converted as the dialog converts it. The dialog's field table and
// zalctl's checks of what it would write both read the range from here.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "config/device_units.h"

namespace zal {

struct AcceptedRange {
  /// The unit the program shows the value in; none for a value the program does not show,
  /// whose range is what its member holds. Held by value: a compile-time check of the
  /// tables that compared a unit's address with null would not be a constant expression
  /// where the undefined-behaviour sanitizer keeps null-pointer checks.
  std::optional<ValueUnit> shown;
  /// Entered with decimals (the threshold in volts), else in whole shown units.
  bool fractional = false;
  /// The range the dialog validates, in shown units; beyond the maximum the member's width
  /// bounds it.
  std::uint32_t minShown = 0;
  std::uint32_t maxShown = std::numeric_limits<std::uint32_t>::max();
  /// The value in messages: "the delay".
  std::string_view what;

  /// The smallest and largest entries the dialog takes, in shown units, for a member that
  /// holds up to `memberMax`.
  double MinEntry() const { return minShown; }
  double MaxEntry(std::uint32_t memberMax) const;
  /// The same in device units: exactly what the dialog's conversions make of the entries.
  std::uint32_t MinDevice() const;
  std::uint32_t MaxDevice(std::uint32_t memberMax) const;
  bool Accepts(std::uint32_t device, std::uint32_t memberMax) const {
    return device >= MinDevice() && device <= MaxDevice(memberMax);
  }
  /// `device` as the program shows it, with the unit: "120 s", "7.2 V"; "1" for Aux.
  std::string Shown(std::uint32_t device) const;
  /// "10 s to 6000 s", "0 V to 6553.5 V", "0 to 255".
  std::string Words(std::uint32_t memberMax) const;
};

}  // namespace zal
