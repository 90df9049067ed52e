// Template 100: the About box, icon 128, two lines of text and OK.
#include "dialogs/resource.h"
#include "dialogs/templates.h"
#include "framework/translation.h"

namespace zal {

// The About box layout: 235 x 55 units, an icon from IDR_MAINFRAME, a version line, a product
// line, and OK as the default button.
const DialogTemplate& AboutBoxTemplate() {
  using namespace ctl;
  // Built once, on the first call, and static, so the reference returned stays valid for the rest
  // of the run.
  static const DialogTemplate t{
      IDD_ABOUTBOX,
      "IDD_ABOUTBOX",
      N_("About ZalConfig"),
      235,
      55,
      0,
      "MS Sans Serif",
      8,
      {
          {-1,
           "IDC_STATIC_ICON",
           ControlClass::Icon,
           "",
           11,
           17,
           20,
           20,
           0,
           0,
           IDR_MAINFRAME,
           {},
           N_("ZalConfig icon")},
          {-1, "IDC_STATIC_VERSION", ControlClass::Static, N_("ZalConfig Version 1.0"), 40, 10, 119,
           8, kNoPrefix},
          {-1, "IDC_STATIC_LINE2", ControlClass::Static, N_("ZAL power-supply controller"), 40, 25,
           119, 8},
          {IDOK, "IDOK", ControlClass::PushButton, N_("OK"), 178, 7, 50, 14, kTabStop | kDefault},
      }};
  return t;
}

}  // namespace zal
