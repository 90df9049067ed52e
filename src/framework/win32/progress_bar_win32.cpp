#include "framework/win32/windows_h.h"

#include "framework/backend.h"

namespace zal {

void ShowProgressBar(HWND hBar, int nLower, int nUpper, int nPos) {
  auto bar = static_cast<::HWND>(hBar);
  SendMessageW(bar, PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper));
  SendMessageW(bar, PBM_SETPOS, WPARAM(nPos), 0);
  // Drawn now: the transfer does not return to the message loop before it ends.
  ::UpdateWindow(bar);
}

}  // namespace zal
