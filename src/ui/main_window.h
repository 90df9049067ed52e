// The program's main window, which owns its dialogs and message boxes, and which window
// a new pop-up is owned by.
#pragma once

class QWidget;

namespace zal {

/// The window that owns the program's dialogs and message boxes: the main dialog.
QWidget* AfxGetMainWnd();
void AfxSetMainWnd(QWidget* pWnd);
/// The owner for a new pop-up: the topmost of the windows owned by the main window, or
/// the main window itself; null when there is no main window.
QWidget* AfxGetPopupOwner();

/// `w` is `owner` or is owned by it, directly or through other windows and widgets.
bool IsOwnedBy(const QWidget* w, const QWidget* owner);

}  // namespace zal
