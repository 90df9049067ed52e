// Parameter values as people type them: device units, or a number with a unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "config/command_table.h"

namespace zalctl {

/// A refused input, with the words that say why and what is allowed.
struct InputError {
  std::string message;
};

/// Text the user gave, as messages quote it: control characters written as \t, \r, \n or
/// \xNN (none acts on the terminal or cuts the message short), and a long text cut after
/// its first 60 bytes, with its whole length.
std::string Shown(std::string_view text);

/// The allowed values of a parameter in words: "0 to 65535 ms", with the units `set`
/// takes as well when `withUnits`.
std::string AllowedRange(const zal::ParameterInfo& p, bool withUnits);

/// A plain decimal device value, as configuration files hold them: digits only, within
/// the parameter's width.
std::variant<std::uint32_t, InputError> ParseDeviceValue(const zal::ParameterInfo& p,
                                                         std::string_view text);

/// A value for `set`: device units bare, or with a unit that fits the parameter
/// (ms, s, min for times; V for the battery threshold). Decimals are allowed as long as
/// they come out as a whole number of device units: 1.5s is 1500, 7.2V is 72.
std::variant<std::uint32_t, InputError> ParseValueWithUnit(const zal::ParameterInfo& p,
                                                           std::string_view text);

struct Assignment {
  const zal::ParameterInfo* parameter;
  std::uint32_t value;
};

/// One NAME=VALUE argument of `set`.
std::variant<Assignment, InputError> ParseAssignment(std::string_view argument);

}  // namespace zalctl
