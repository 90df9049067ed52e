// The main dialog's eleven number fields, one row each: the control, the row of the command
// table behind it (named by the device member it moves, so that a field whose parameter has
// no row does not compile), the display member, and the field's line of the dialog with its
// label and widths. The parameter's accepted range gives the unit shown, its scale to device
// units and the range that the dialog validates. The data exchange, both conversions, what a
// screen reader says of a field and the dialog's template follow this table; its order is
// the order of validation (the threshold last), its lines the order on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/command_table.h"
#include "config/parameter_rows.h"
#include "dialogs/config_dialog.h"
#include "dialogs/resource.h"
#include "framework/translation.h"

namespace zal {

/// Where a field stands in the dialog: its line, counted from the top, with the label
/// before it and the unit after it.
struct FieldLayout {
  int line;
  const char* name;  ///< the field's symbolic name; its label's and unit's follow from it
  const char* label;
  int labelWidth;
  int unitWidth;  ///< of the unit's label; the unit is the parameter's
  /// What a screen reader calls the field where the label would mislead; else the label.
  const char* spokenName = "";
};

struct ConfigField {
  int nIDC;                                ///< the field's control
  std::size_t row;                         ///< its parameter's row in the command table
  std::uint32_t CConfigDialog::*dwMember;  ///< a whole-number field's display member
  double CConfigDialog::*dMember;          ///< a fractional field's (the threshold's)
  FieldLayout layout;

  const ParameterInfo& Parameter() const { return Parameters()[row]; }
  /// Shown beside the field; one of its parameter's UnitsOf.
  const ValueUnit& Unit() const { return *Parameter().accepted.shown; }
  /// The entries taken: the validated range, within what the device member holds.
  double MinEntry() const { return Parameter().accepted.MinEntry(); }
  double MaxEntry() const { return Parameter().accepted.MaxEntry(Parameter().maxValue()); }
};

namespace fields {
using D = CConfigDialog;
using P = CDeviceParameters;
}  // namespace fields

/// The eleven fields in the order the dialog validates them.
inline constexpr auto kConfigFields = std::to_array<ConfigField>({
    {IDC_SHUTDOWN_DELAY,
     rows::RowOf<&fields::P::m_dwShutdownDelay>(),
     &fields::D::m_dwShutdownDelaySec,
     nullptr,
     {0, "SHUTDOWN_DELAY", N_("Delay between shut-down command and power-off"), 161, 8}},
    {IDC_TURN_ON_SETTLE,
     rows::RowOf<&fields::P::m_wTurnOnSettle>(),
     &fields::D::m_dwTurnOnSettleMs,
     nullptr,
     {1, "TURN_ON_SETTLE", N_("Control signal settling time for turn-on edge"), 134, 14}},
    {IDC_TURN_OFF_SETTLE,
     rows::RowOf<&fields::P::m_wTurnOffSettle>(),
     &fields::D::m_dwTurnOffSettleMs,
     nullptr,
     {2, "TURN_OFF_SETTLE", N_("Control signal settling time for turn-off edge"), 134, 14}},
    {IDC_SHORT_PRESS,
     rows::RowOf<&fields::P::m_wShortPress>(),
     &fields::D::m_dwShortPressMs,
     nullptr,
     {3, "SHORT_PRESS", N_("Button settling time for short presses"), 114, 14}},
    {IDC_LONG_PRESS,
     rows::RowOf<&fields::P::m_wLongPress>(),
     &fields::D::m_dwLongPressMs,
     nullptr,
     {4, "LONG_PRESS", N_("Button settling time for long presses"), 112, 14}},
    {IDC_LOW_BATT_SETTLE,
     rows::RowOf<&fields::P::m_wLowBattSettle>(),
     &fields::D::m_dwLowBattSettleSec,
     nullptr,
     {5, "LOW_BATT_SETTLE", N_("Low battery condition settling time"), 107, 8}},
    {IDC_BEEP_TIME,
     rows::RowOf<&fields::P::m_dwBeepTime>(),
     &fields::D::m_dwBeepTimeSec,
     nullptr,
     {7, "BEEP_TIME", N_("Acoustic signals before power will be turned off"), 148, 8}},
    // The label has always said ms; the field holds minutes, which its description says.
    {IDC_ON_TIME_LIMIT,
     rows::RowOf<&fields::P::m_dwOnTimeLimit>(),
     &fields::D::m_dwOnTimeLimitMin,
     nullptr,
     {8, "ON_TIME_LIMIT", N_("Limited on-time in ms"), 66, 16, N_("Limited on-time")}},
    {IDC_MIN_OFF_TIME,
     rows::RowOf<&fields::P::m_dwMinOffTime>(),
     &fields::D::m_dwMinOffTimeSec,
     nullptr,
     {9, "MIN_OFF_TIME", N_("Minimum time between turning off and re-turning on"), 161, 8}},
    {IDC_BOOT_TIME,
     rows::RowOf<&fields::P::m_dwBootTime>(),
     &fields::D::m_dwBootTimeSec,
     nullptr,
     {10, "BOOT_TIME", N_("Time the OS needs to boot"), 86, 8}},
    // The threshold is validated last, after the boot time; on screen it stands above the
    // warning time.
    {IDC_LOW_BATT_LEVEL,
     rows::RowOf<&fields::P::m_wLowBattLevel>(),
     nullptr,
     &fields::D::m_dLowBattVolts,
     {6, "LOW_BATT_LEVEL", N_("Low battery thershold"), 68, 10}},
});

/// The fields' places in kConfigFields, top to bottom on screen.
inline constexpr auto kFieldsOnScreen = [] {
  std::array<std::size_t, kConfigFields.size()> order{};
  for (std::size_t i = 0; i < kConfigFields.size(); ++i)
    order[static_cast<std::size_t>(kConfigFields[i].layout.line)] = i;
  return order;
}();

namespace fields {
// Each field shows its parameter in a unit, whole or with decimals as its member holds it,
// and each line of the dialog holds one field.
consteval bool FieldsMatchTheirRows() {
  for (const ConfigField& f : kConfigFields) {
    const AcceptedRange& accepted = rows::kParameters[f.row].accepted;
    if (!accepted.shown || accepted.fractional != (f.dMember != nullptr)) return false;
    if ((f.dwMember == nullptr) == (f.dMember == nullptr)) return false;
  }
  return true;
}
consteval bool OneFieldPerLine() {
  std::array<int, kConfigFields.size()> seen{};
  for (const ConfigField& f : kConfigFields) {
    if (f.layout.line < 0 || f.layout.line >= static_cast<int>(seen.size())) return false;
    if (seen[static_cast<std::size_t>(f.layout.line)]++) return false;
  }
  return true;
}
static_assert(FieldsMatchTheirRows(),
              "a field shows a parameter the program shows, with decimals exactly where the "
              "command table takes them");
static_assert(OneFieldPerLine(), "the fields' lines run from 0 down, one field each");
}  // namespace fields

}  // namespace zal
