#include "framework/win32/windows_h.h"

#include "framework/message_box.h"
#include "framework/win32/popup_owner.h"
#include "framework/win_app.h"
#include "platform/system/text_win32.h"

namespace zal {

int AfxMessageBox(const std::string& text, unsigned nType, unsigned /*nIDHelp*/) {
  // The exclamation icon unless another is asked for.
  if ((nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
  // Owned by the topmost window of ours, which it disables while it is up.
  const int result = MessageBoxW(AfxGetPopupOwner(), WidenUtf8(text).c_str(),
                                 WidenUtf8(AfxGetAppName()).c_str(), nType | MB_OK);
  return result == 0 ? IDOK : result;
}

}  // namespace zal
