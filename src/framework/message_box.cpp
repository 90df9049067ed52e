#include "framework/message_box.h"

#include "framework/translation.h"

namespace zal {

// The core's words are English; they are shown in the user's language.
void CMessageBoxSink::Show(const std::string& text) { AfxMessageBox(Tr(text), MB_OK, 0); }

std::string AfxFrameworkString(int nID) {
  return nID == AFX_IDP_FAILED_TO_LAUNCH_HELP ? Tr("Failed to launch help.") : std::string();
}

}  // namespace zal
