// A configuration saved from the program's main dialog: the [ZAL] text of the values in
// device units, with comment lines in front that say when and by what it was saved and
// which firmware revision the dialog showed.
//
//   ; ZAL configuration saved by ZalConfig
//   ; Saved: 2026-12-17T14:50:03.123456Z
//   ; Firmware: 7
//   [ZAL]
//   FirmwareRev=7
//   ShutdownDelay=120000
//   ...
//
// Without a revision read from a device the comment says "; Firmware: not read" and the
// section has no FirmwareRev line. Any reader of the configuration text reads the file,
// `zalctl write` included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/parameter_values.h"

namespace zal {

struct SavedConfigurationNotes {
  std::string maker;                     ///< the program that saved it
  std::string saved;                     ///< when, as TimeStampNow() gives it
  std::optional<std::uint8_t> firmware;  ///< the revision shown; none when none was read
};

/// The text of a saved configuration, lines ending in LF (WithSystemLineEnds gives the
/// system's).
std::string FormatSavedConfiguration(const ParameterValues& values,
                                     const SavedConfigurationNotes& notes);

}  // namespace zal
