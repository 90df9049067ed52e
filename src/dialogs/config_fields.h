// The main dialog's eleven number fields, one row each: the control, the display member
// and the parameter behind it in the command table, whose accepted range gives the unit
// shown, its scale to device units and the range that the dialog validates. The data
// exchange, both conversions and what a screen reader says of a field
// follow this table, in its order, which is the order of validation (the threshold last).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "config/command_table.h"
#include "dialogs/display_units.h"

namespace zal {

class CConfigDialog;

struct ConfigField {
  int nIDC;                 ///< the field's control
  std::string_view key;     ///< its parameter in the command table
  std::uint32_t CConfigDialog::*dwMember;  ///< a whole-number field's display member
  double CConfigDialog::*dMember;          ///< a fractional field's (the threshold's)

  const ParameterInfo& Parameter() const;
  /// Shown beside the field; one of its parameter's UnitsOf.
  const ValueUnit& Unit() const { return *Parameter().accepted.shown; }
  /// The entries taken: the validated range, within what the device member holds.
  double MinEntry() const { return Parameter().accepted.MinEntry(); }
  double MaxEntry() const { return Parameter().accepted.MaxEntry(Parameter().maxValue()); }
};

/// The eleven fields in the order the dialog validates them.
std::span<const ConfigField> ConfigFields();

}  // namespace zal
