// Parameter values as people type them: device units, or a number with a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "config/command_table.h"
#include "config/config_text.h"
#include "platform/system/text.h"

namespace zalctl {

using zal::Shown;

/// The allowed values of a parameter in words: "0 to 65535 ms", with the units `set`
/// takes as well when `withUnits`.
std::string AllowedRange(const zal::ParameterInfo& p, bool withUnits);

/// A value for `set`: device units bare, or with a unit that fits the parameter
/// (ms, s, min for times; V for the battery threshold). Decimals are allowed as long as
/// they come out as a whole number of device units: 1.5s is 1500, 7.2V is 72.
zal::Result<std::uint32_t> ParseValueWithUnit(const zal::ParameterInfo& p, std::string_view text);

/// "'BeepTim': no such parameter; did you mean BeepTime?", or the list of names when none
/// is near.
std::string UnknownParameter(std::string_view name);

/// Why the program would not write `value` for `p` (BadInput), or none when it would. `given` is
/// the value as written; `file` names the configuration file it came from, whose values are
/// in device units, and is empty for a value of `set`, where a bare number is in device
/// units and a unit may be given. For example: "ShutdownDelay=90 is 90 ms (a bare number is
/// in milliseconds); the delay must be 10 s to 6000 s: did you mean 90s?"
std::optional<zal::Error> OutOfRange(const zal::ParameterInfo& p, std::uint32_t value,
                                     std::string_view given, std::string_view file);

struct Assignment {
  const zal::ParameterInfo* parameter;
  std::uint32_t value;
};

/// One NAME=VALUE argument of `set`.
zal::Result<Assignment> ParseAssignment(std::string_view argument);

}  // namespace zalctl
