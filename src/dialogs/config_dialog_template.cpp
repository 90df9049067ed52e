// Template 102: rows of label, field and unit, the firmware revision below them, and the
// buttons Exit, Write, Read and COM Setup, none of them the default button.
#include <array>
#include <cstdlib>

#include "dialogs/config_fields.h"
#include "dialogs/display_units.h"
#include "dialogs/resource.h"
#include "dialogs/templates.h"

namespace zal {
namespace {

struct Row {
  int id;
  const char* name;  ///< the field's symbolic name; its label's and unit's follow from it
  const char* label;
  int labelWidth;
  int unitWidth;  ///< of the unit's label; the unit is the field table's
  /// What a screen reader calls the field where the label would mislead; else the label.
  const char* spokenName = "";
};

// Top to bottom, 16 units apart from y 7; the firmware revision and the buttons follow
// the last row.
constexpr auto kRows = std::to_array<Row>({
    {IDC_SHUTDOWN_DELAY, "SHUTDOWN_DELAY", "Delay between shut-down command and power-off", 161, 8},
    {IDC_TURN_ON_SETTLE, "TURN_ON_SETTLE", "Control signal settling time for turn-on edge", 134, 14},
    {IDC_TURN_OFF_SETTLE, "TURN_OFF_SETTLE", "Control signal settling time for turn-off edge", 134, 14},
    {IDC_SHORT_PRESS, "SHORT_PRESS", "Button settling time for short presses", 114, 14},
    {IDC_LONG_PRESS, "LONG_PRESS", "Button settling time for long presses", 112, 14},
    {IDC_LOW_BATT_SETTLE, "LOW_BATT_SETTLE", "Low battery condition settling time", 107, 8},
    {IDC_LOW_BATT_LEVEL, "LOW_BATT_LEVEL", "Low battery thershold", 68, 10},
    {IDC_BEEP_TIME, "BEEP_TIME", "Acoustic signals before power will be turned off", 148, 8},
    // The label has always said ms; the field holds minutes, which its description says.
    {IDC_ON_TIME_LIMIT, "ON_TIME_LIMIT", "Limited on-time in ms", 66, 16, "Limited on-time"},
    {IDC_MIN_OFF_TIME, "MIN_OFF_TIME", "Minimum time between turning off and re-turning on", 161, 8},
    {IDC_BOOT_TIME, "BOOT_TIME", "Time the OS needs to boot", 86, 8},
});
constexpr int RowY(std::size_t k) { return 7 + 16 * int(k); }
constexpr int kBelowRows = RowY(kRows.size());

const ValueUnit& UnitOf(int id) {
  for (const ConfigField& f : ConfigFields())
    if (f.nIDC == id) return f.Unit();
  std::abort();  // a row of the template with no field in the field table: a build fault
}

DialogTemplate Make() {
  using namespace ctl;
  DialogTemplate t{IDD_ZALCONFIG_DIALOG, "IDD_ZALCONFIG_DIALOG", "ZAL Configuration Utility", 274,
                   kBelowRows + 48, dlg::kVisible | dlg::kAppWindow, "MS Sans Serif", 8, {}};
  for (std::size_t k = 0; k < kRows.size(); ++k) {
    const Row& r = kRows[k];
    const int y = RowY(k);
    const std::string name = r.name;
    t.controls.push_back({-1, "IDC_STATIC_" + name, ControlClass::Static, r.label, 7, y + 2, r.labelWidth, 8, 0, r.id});
    t.controls.push_back({r.id, "IDC_" + name, ControlClass::Edit, "", 201, y, 40, 12,
                          kBorder | kTabStop | kRightAlign | kAutoHScroll, 0, 0, {}, r.spokenName});
    t.controls.push_back({-1, "IDC_STATIC_" + name + "_UNIT", ControlClass::Static, UnitLabel(UnitOf(r.id)), 247,
                          y + 2, r.unitWidth, 8});
  }
  const int firmwareY = kBelowRows + 2, buttonY = kBelowRows + 27;
  t.controls.push_back({-1, "IDC_STATIC_FIRMWARE_REV", ControlClass::Static, "Firmware Rev.", 7, firmwareY + 2, 46, 8,
                        0, IDC_FIRMWARE_REV});
  t.controls.push_back({IDC_FIRMWARE_REV, "IDC_FIRMWARE_REV", ControlClass::Edit, "", 62, firmwareY, 21, 12,
                        kBorder | kRightAlign | kDisabled | kReadOnly});
  t.controls.push_back({IDOK, "IDOK", ControlClass::PushButton, "Exit", 7, buttonY, 50, 14, kTabStop});
  t.controls.push_back(
      {IDC_WRITE, "IDC_WRITE", ControlClass::PushButton, "&Write to ZAL", 87, buttonY, 60, 14, kTabStop});
  t.controls.push_back(
      {IDC_READ, "IDC_READ", ControlClass::PushButton, "&Read from ZAL", 147, buttonY, 60, 14, kTabStop});
  t.controls.push_back({IDC_COM_SETUP, "IDC_COM_SETUP", ControlClass::PushButton, "COM &Setup...", 207, buttonY, 60, 14,
                        kTabStop});
  return t;
}

}  // namespace

const DialogTemplate& ConfigDialogTemplate() {
  static const DialogTemplate t = Make();
  return t;
}

}  // namespace zal
