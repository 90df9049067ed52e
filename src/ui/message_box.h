// Message boxes of the program: every one has an OK button, the exclamation icon unless
// another is asked for, and the application's name as its caption.
#pragma once

#include <functional>
#include <string>

#include <QString>

#include "platform/system/message_sink.h"

class QMessageBox;

namespace zal {

// The flags of a message box that the program uses.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONMASK = 0x00F0;

/// Shows `text` in a modal box owned by the main window (or the window last active above
/// it) and returns the button pressed, IDOK. `nIDHelp` is accepted and not used.
int AfxMessageBox(const QString& text, unsigned nType = MB_OK, unsigned nIDHelp = 0);

/// Answers message boxes instead of the user: the hook gets each box fully built (text,
/// caption, icon, buttons, owner) before it would be shown, and returns the id of the
/// button it presses. The box is then not shown. An empty hook restores the real boxes.
using MessageBoxHook = std::function<int(QMessageBox& box)>;
void SetMessageBoxHook(MessageBoxHook hook);

/// The core's messages ("Read Error", "Checksum Error") as the program's message boxes.
class CMessageBoxSink : public IMessageSink {
 public:
  void Show(const std::string& text) override;
};

}  // namespace zal
