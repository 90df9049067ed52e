// Which window a new pop-up is owned by, on Qt: the topmost window of the program.
#pragma once

class QWidget;

namespace zal {

/// The owner for a new pop-up: the topmost of the windows owned by `main` (the main
/// window's widget), or `main` itself; null when `main` is null.
QWidget* PopupOwnerOf(QWidget* main);
/// The same for the program's main window.
QWidget* AfxGetPopupOwner();

/// `w` is `owner` or is owned by it, directly or through other windows and widgets.
bool IsOwnedBy(const QWidget* w, const QWidget* owner);

}  // namespace zal
