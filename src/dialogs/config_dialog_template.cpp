// Template 102: rows of label, field and unit, the firmware revision below them, and the
// buttons Exit, Write, Read and COM Setup, none of them the default button.
#include "dialogs/config_fields.h"
#include "dialogs/display_units.h"
#include "dialogs/resource.h"
#include "dialogs/templates.h"
#include "framework/translation.h"

namespace zal {
namespace {

// The fields' lines top to bottom, 16 units apart from y 7, each as the field table lays it
// out; the firmware revision and the buttons follow the last line.
constexpr int LineY(std::size_t k) { return 7 + 16 * int(k); }
constexpr int kBelowRows = LineY(kFieldsOnScreen.size());

DialogTemplate Make() {
  using namespace ctl;
  DialogTemplate t{IDD_ZALCONFIG_DIALOG,
                   "IDD_ZALCONFIG_DIALOG",
                   N_("ZAL Configuration Utility"),
                   274,
                   kBelowRows + 48,
                   dlg::kVisible | dlg::kAppWindow,
                   "MS Sans Serif",
                   8,
                   {}};
  for (std::size_t k = 0; k < kFieldsOnScreen.size(); ++k) {
    const ConfigField& f = kConfigFields[kFieldsOnScreen[k]];
    const FieldLayout& r = f.layout;
    const int y = LineY(k);
    const std::string name = r.name;
    t.controls.push_back({-1, "IDC_STATIC_" + name, ControlClass::Static, r.label, 7, y + 2,
                          r.labelWidth, 8, 0, f.nIDC});
    t.controls.push_back({f.nIDC,
                          "IDC_" + name,
                          ControlClass::Edit,
                          "",
                          201,
                          y,
                          40,
                          12,
                          kBorder | kTabStop | kRightAlign | kAutoHScroll,
                          0,
                          0,
                          {},
                          r.spokenName});
    t.controls.push_back({-1, "IDC_STATIC_" + name + "_UNIT", ControlClass::Static,
                          UnitLabel(f.Unit()), 247, y + 2, r.unitWidth, 8});
  }
  const int firmwareY = kBelowRows + 2, buttonY = kBelowRows + 27;
  t.controls.push_back({-1, "IDC_STATIC_FIRMWARE_REV", ControlClass::Static, N_("Firmware Rev."), 7,
                        firmwareY + 2, 46, 8, 0, IDC_FIRMWARE_REV});
  t.controls.push_back({IDC_FIRMWARE_REV, "IDC_FIRMWARE_REV", ControlClass::Edit, "", 62, firmwareY,
                        21, 12, kBorder | kRightAlign | kDisabled | kReadOnly});
  t.controls.push_back(
      {IDOK, "IDOK", ControlClass::PushButton, N_("Exit"), 7, buttonY, 50, 14, kTabStop});
  t.controls.push_back({IDC_WRITE, "IDC_WRITE", ControlClass::PushButton, N_("&Write to ZAL"), 87,
                        buttonY, 60, 14, kTabStop});
  t.controls.push_back({IDC_READ, "IDC_READ", ControlClass::PushButton, N_("&Read from ZAL"), 147,
                        buttonY, 60, 14, kTabStop});
  t.controls.push_back({IDC_COM_SETUP, "IDC_COM_SETUP", ControlClass::PushButton,
                        N_("COM &Setup..."), 207, buttonY, 60, 14, kTabStop});
  return t;
}

}  // namespace

const DialogTemplate& ConfigDialogTemplate() {
  static const DialogTemplate t = Make();
  return t;
}

}  // namespace zal
