// The main dialog's eleven number fields, one row each: the control, the display member,
// the unit shown and its scale to device units, the parameter behind it in the command
// table (whose width bounds what the field takes), and the range that the dialog
// validates. The data exchange, both conversions and what a screen reader says of a field
// follow this table, in its order, which is the order of validation (the threshold last).
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "config/command_table.h"
#include "dialogs/display_units.h"

namespace zal {

class CConfigDialog;

struct ConfigField {
  int nIDC;                 ///< the field's control
  std::string_view key;     ///< its parameter in the command table
  const ValueUnit& unit;  ///< shown beside the field; one of its parameter's UnitsOf
  std::uint32_t CConfigDialog::*dwMember;  ///< a whole-number field's display member
  double CConfigDialog::*dMember;          ///< a fractional field's (the threshold's)
  /// The range the dialog validates, before the device member's own limit: 10 to 6000 s for
  /// the delay; the widths of the others.
  std::uint32_t minEntry = 0;
  std::uint32_t maxEntry = std::numeric_limits<std::uint32_t>::max();

  const ParameterInfo& Parameter() const;
  /// The largest entry taken: the validated maximum, or what the device member holds.
  double MaxEntry() const;
};

/// The eleven fields in the order the dialog validates them.
std::span<const ConfigField> ConfigFields();

}  // namespace zal
