// The program's main window, which owns its dialogs and message boxes.
#pragma once

namespace zal {

class CWnd;

/// The window that owns the program's dialogs and message boxes: the main dialog. It is
/// set before its window exists and cleared when the window has ended.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pWnd);

}  // namespace zal
