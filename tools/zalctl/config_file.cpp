/*
 * Thin wrappers that pass the parse and the formatting of a zalctl configuration file straight to
 * the core's configuration-text functions, adding nothing.
 */
#include "config_file.h"

namespace zalctl {

std::variant<ConfigFile, InputError> ParseConfigFile(std::string_view text,
                                                     std::string_view source) {
  return zal::ParseConfigText(text, source);
}

std::string FormatConfigFile(const zal::ParameterValues& values,
                             std::optional<std::uint8_t> firmwareRev) {
  return zal::FormatConfigText(values, firmwareRev);
}

}  // namespace zalctl
