#include "framework/message_box.h"

namespace zal {

void CMessageBoxSink::Show(const std::string& text) { AfxMessageBox(text, MB_OK, 0); }

const char* AfxFrameworkString(int nID) {
  return nID == AFX_IDP_FAILED_TO_LAUNCH_HELP ? "Failed to launch help." : "";
}

}  // namespace zal
