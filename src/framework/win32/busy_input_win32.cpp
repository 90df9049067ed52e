#include "framework/win32/windows_h.h"

#include "framework/busy_input.h"
#include "framework/dialog.h"

namespace zal {

// A handler that does not return to the message loop takes no input meanwhile: what the
// user typed or clicked into the busy dialog waits in the queue and is dropped here,
// before the dialog takes input again. Message boxes shown meanwhile take input as usual.
class CBusyInput::Filter {
 public:
  explicit Filter(CDialog&) {}
  ~Filter() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
  }
};

CBusyInput::CBusyInput(CDialog& dialog) : m_filter(std::make_unique<Filter>(dialog)) {}

CBusyInput::~CBusyInput() = default;

}  // namespace zal
