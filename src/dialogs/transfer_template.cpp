// Template 131: the progress window of a transfer, a segmented bar below a line of text.
#include "dialogs/resource.h"
#include "dialogs/templates.h"
#include "framework/translation.h"

namespace zal {

const DialogTemplate& TransferTemplate() {
  using namespace ctl;
  static const DialogTemplate t{
      IDD_TRANSFER,
      "IDD_TRANSFER",
      N_("ZAL Data Transfer"),
      186,
      47,
      0,
      "MS Sans Serif",
      8,
      {
          {IDC_PROGRESS, "IDC_PROGRESS", ControlClass::ProgressBar, "", 7, 30, 172, 11},
          {-1, "IDC_STATIC_TRANSFER", ControlClass::Static, N_("Transferring data..."), 7, 7, 84, 8,
           0, IDC_PROGRESS},
      }};
  return t;
}

}  // namespace zal
