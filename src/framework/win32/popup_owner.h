// Which window a new pop-up is owned by, on Win32: the topmost window of the program.
#pragma once

#include "framework/win32/windows_h.h"

namespace zal {

/// The topmost of the visible windows owned by `main`, directly or through others, or
/// `main` itself; null when `main` is null.
::HWND PopupOwnerOf(::HWND main);
/// The same for the program's main window.
::HWND AfxGetPopupOwner();

}  // namespace zal
