// Message boxes of the program: every one has an OK button, the exclamation icon unless
// another is asked for, and the application's name as its caption. AfxMessageBox is the
// backend's (framework/backend.h).
#pragma once

#include <string>

#include "framework/afx_ids.h"
#include "platform/system/message_sink.h"

namespace zal {

/// Shows `text` in a modal box owned by the topmost window of the program (the main window
/// or a window above it) and returns the button pressed, IDOK. `nIDHelp` is not used.
int AfxMessageBox(const std::string& text, unsigned nType = MB_OK, unsigned nIDHelp = 0);

/// The core's messages ("Read Error", "Checksum Error") as the program's message boxes.
class CMessageBoxSink : public IMessageSink {
 public:
  void Show(const std::string& text) override;
};

}  // namespace zal
