// The configuration file: what `read` prints and `write` and `verify` take, in the core's
// configuration text (config/config_text.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "config/command_table.h"
#include "config/config_text.h"
#include "config/parameter_values.h"
#include "values.h"

namespace zalctl {

/// The values a file names, by the parameter's place in the transfer order.
using ConfigFile = zal::ConfigText;

/// Reads the text of a configuration file; `source` names it in messages ("backup.ini",
/// "standard input"). Refuses malformed lines, unknown and duplicate keys, values beyond a
/// parameter's width, with the line number and the allowed range.
std::variant<ConfigFile, InputError> ParseConfigFile(std::string_view text, std::string_view source);

/// The file for these values; the firmware revision line only when it is known.
std::string FormatConfigFile(const zal::ParameterValues& values,
                             std::optional<std::uint8_t> firmwareRev);

using zal::IndexOf;

}  // namespace zalctl
