// Template 129: OK, Cancel and the list of COM names, as the program has always had them,
// grown by the rows below the list that show the device behind the selected name and let
// the user choose another: 261 x 97 units instead of 123 x 63.
#include "dialogs/resource.h"
#include "dialogs/templates.h"
#include "framework/translation.h"

namespace zal {
namespace {

DialogTemplate Make() {
  using namespace ctl;
  DialogTemplate t{IDD_COM_SETUP,
                   "IDD_COM_SETUP",
                   N_("Communication Setup"),
                   261,
                   97,
                   0,
                   "MS Sans Serif",
                   8,
                   {}};
  t.controls = {
      {IDOK, "IDOK", ControlClass::PushButton, N_("OK"), 7, 76, 50, 14, kTabStop | kDefault},
      {IDCANCEL, "IDCANCEL", ControlClass::PushButton, N_("Cancel"), 66, 76, 50, 14, kTabStop},
      {IDC_COM_PORT,
       "IDC_COM_PORT",
       ControlClass::ComboBox,
       "",
       64,
       7,
       52,
       53,
       kTabStop | kSorted | kVScroll,
       0,
       0,
       {"COM1", "COM2", "COM3", "COM4"}},
      {-1, "IDC_STATIC_COM", ControlClass::Static, N_("COM Interface:"), 7, 9, 49, 8, kGroup,
       IDC_COM_PORT},
      {-1, "IDC_STATIC_DEVICE", ControlClass::Static, N_("Stands for:"), 7, 26, 49, 8, 0,
       IDC_PORT_DEVICE},
      {IDC_PORT_DEVICE,
       "IDC_PORT_DEVICE",
       ControlClass::Edit,
       "",
       64,
       24,
       190,
       12,
       kBorder | kTabStop | kReadOnly | kAutoHScroll,
       0,
       0,
       {},
       N_("Device of the selected COM name"),
       N_("The device that the selected COM name stands for, and whether it is present")},
      {-1, "IDC_STATIC_FOUND", ControlClass::Static, N_("&Found devices:"), 7, 42, 55, 8, 0,
       IDC_FOUND_DEVICES},
      {IDC_FOUND_DEVICES,
       "IDC_FOUND_DEVICES",
       ControlClass::ComboBox,
       "",
       64,
       40,
       190,
       60,
       kTabStop | kVScroll,
       0,
       0,
       {},
       N_("Found devices"),
       N_("The serial devices of this computer; Assign makes the selected COM name stand for the "
          "chosen one")},
      {IDC_ASSIGN,
       "IDC_ASSIGN",
       ControlClass::PushButton,
       N_("Assign"),
       64,
       56,
       50,
       14,
       kTabStop,
       0,
       0,
       {},
       "",
       N_("The selected COM name stands for the found device chosen above, from the next read or "
          "write")},
      // Its description, made with the system's device names, is the dialog's to set.
      {IDC_DEFAULT, "IDC_DEFAULT", ControlClass::PushButton, N_("Default"), 118, 56, 50, 14,
       kTabStop},
  };
  return t;
}

}  // namespace

const DialogTemplate& ComSetupTemplate() {
  static const DialogTemplate t = Make();
  return t;
}

}  // namespace zal
