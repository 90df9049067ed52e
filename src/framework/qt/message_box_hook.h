// For tests: message boxes answered instead of shown.
#pragma once

#include <functional>

class QMessageBox;

namespace zal {

/// Answers message boxes instead of the user: the hook gets each box fully built (text,
/// caption, icon, buttons, owner) before it would be shown, and returns the id of the
/// button it presses. The box is then not shown. An empty hook restores the real boxes.
using MessageBoxHook = std::function<int(QMessageBox& box)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace zal
