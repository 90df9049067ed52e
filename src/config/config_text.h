// The configuration text: what zalctl reads and writes and what zalsim keeps as its state.
//
//   [ZAL]
//   FirmwareRev=7
//   ShutdownDelay=120000
//   ...
//
// Device units (milliseconds, tenths of a volt), one Key=value line per entry, in the one
// section [ZAL]; a text may name only some of the entries. Keys and the section name are
// matched without regard to case, blanks around them are ignored. A UTF-8 byte order mark
// at the start and carriage returns at line ends are ignored; blank lines and lines whose
// first non-blank character is ';' or '#' are comments. Everything else is refused, with
// the line: unknown keys, another section or a second [ZAL], an entry before [ZAL], a key
// given twice, a value that is not plain decimal digits within the entry's width.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/command_table.h"
#include "config/parameter_values.h"
#include "platform/system/result.h"
#include "platform/system/wording.h"

namespace zal {

/// The values a text names: the parameters by their place in the transfer order.
struct ConfigText {
  std::array<std::optional<std::uint32_t>, kParameterCount> values{};
  std::optional<std::uint8_t> firmwareRev;

  bool Empty() const;
  /// Names at least one of the twelve parameters: a value that a write can send. The
  /// firmware revision alone is none.
  bool NamesParameter() const;
  /// `base` with the values this text names in their place.
  ParameterValues Over(const ParameterValues& base) const;
};

/// Reads a configuration text; `source` names it in messages ("backup.ini", "standard
/// input"), which begin "<source>, line <n>: ", in English or through `lookUp`.
Result<ConfigText> ParseConfigText(std::string_view text, std::string_view source,
                                   TextLookUp lookUp = nullptr);

/// The text of these values; the FirmwareRev line only when given.
std::string FormatConfigText(const ParameterValues& values,
                             std::optional<std::uint8_t> firmwareRev);

/// A plain decimal device value of `entry`: digits only, within its width.
Result<std::uint32_t> ParseDeviceValue(const TextEntry& entry, std::string_view text,
                                       TextLookUp lookUp = nullptr);

/// The values `entry` takes in device units, in words: "0 to 65535 ms".
std::string DeviceRange(const TextEntry& entry, TextLookUp lookUp = nullptr);

}  // namespace zal
