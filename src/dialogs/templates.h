// The program's dialog templates, each described once in dialog units (template order is
// the tab order); both window-system backends build their dialogs from these.
#pragma once

#include "framework/dialog_template.h"

namespace zal {

/// Template 102: the main configuration dialog.
const DialogTemplate& ConfigDialogTemplate();
/// Template 129: Communication Setup.
const DialogTemplate& ComSetupTemplate();
/// Template 131: the progress window of a transfer.
const DialogTemplate& TransferTemplate();
/// Template 100: the About box.
const DialogTemplate& AboutBoxTemplate();

}  // namespace zal
