// What a window-system backend defines. The framework's public headers declare what the
// dialogs and the application call; part of that has the window system's bodies, which
// each backend (qt/ on Linux, win32/ on Windows; src/framework/CMakeLists.txt picks one)
// defines and nothing else does. This is the one list of that part, by concern: the
// functions that are only the framework's way into its backend are declared here, the
// rest stay in their public headers, named here beside the header. Each concern has one
// stem in both folders, <stem>_qt.cpp and <stem>_win32.cpp, and a header of one name in
// both where each backend has one (dialog_window.h, popup_owner.h, help_viewer.h); files
// of one backend alone are named for what they do.
//
// The check that a backend defines all of it is the linker: backend_contract_link
// (tests/unit/backend_contract_link.cpp), built for both backends, calls every function
// listed here (but the private CreateWindowOnce), so a backend that lacks one does not link
// it, even where nothing in the program calls that function yet.
#pragma once

#include <optional>
#include <string>

#include "framework/wnd.h"

namespace zal {

// ---- Start-up (framework/win_app.h): app_main_qt.cpp, app_main_win32.cpp
//   AfxWinMain            connects to the window system, names the program from argv[0]
//                         (CWinApp::SetExecutableFromProcess), gives it its icon and desktop
//                         entry where the system takes them, runs InitInstance and returns the
//                         exit status; where it cannot connect, says so and returns non-zero.
//
// ---- A dialog's window (framework/dialog.h): dialog_qt.cpp, dialog_win32.cpp, and
//      qt/dialog_window.h, win32/dialog_window.h
//   class CDialogWindow   the window of one CDialog, its friend: hands the dialog its
//                         commands (OnCommand), list selections (OnNotifySelChange), device
//                         changes (OnNotifyDeviceChange), F1 (OnHelp), the system menu
//                         (OnSysCommand), and fills m_controls from the template.
//   CDialog::CDialog      keeps the template and the parent; makes no window.
//   CDialog::~CDialog     destroys the window, its controls' wrappers left without handles,
//                         and clears AfxGetMainWnd when it was this dialog.
//   CDialog::CreateWindowOnce  (private, the backend's own helper) makes the window and its
//                         controls the first time, owned by its argument, and runs
//                         OnInitDialog, the first tab stop focused where that returns true.
//   CDialog::DoModal      runs the dialog modal to its parent or the main window, centred
//                         when OnInitDialog did not place it; returns the EndDialog result,
//                         -1 when it could not be made; when it was the main window,
//                         clears AfxGetMainWnd and calls QuitHelp.
//   CDialog::Create       makes the dialog modeless and hidden; false when it could not.
//   CDialog::EndDialog    ends a modal run with its result; hides a modeless dialog.
//   CDialog::CenterWindow on the owner's centre (the work area's when the owner is hidden),
//                         kept inside the owner's work area.
//   CDialog::ShowWindow   SW_HIDE hides, SW_SHOW shows and activates.
//   CDialog::UpdateWindow paints at once, without taking input.
//   CDialog::GotoDlgCtrl  focuses the control, an edit control's text selected.
//   CDialog::GetSystemMenu  the window's menu of window commands, Close among them; null
//                         without a window.
//   CDialog::SetIcon      the caption's (small) or the taskbar's (big) icon.
//   CDialog::OnSysCommand SC_CLOSE closes as the close box does; the window system's own
//                         handling for the rest where it has one.
//   CDialog::OnDeviceChange  keeps the handler and calls it on each change of the system's
//                         devices while the window exists (a readable descriptor, or the
//                         system's own message).
//
// ---- A dialog template built by the window system (framework/dialog_template.h):
//      dialog_template_qt.cpp, dialog_template_win32.cpp
//   Each control at its template place in dialog units of the dialog's font, in template
//   order (the tab order), the whole grown by TextFitFactor (framework/text_fit.h) where a
//   text needs more room. Called by the backend's own CDialog functions above.
//
// ---- Windows and controls (framework/wnd.h): wnd_qt.cpp, wnd_win32.cpp
//   CWnd::GetWindowText / SetWindowText  the text of a control, the caption of a window, UTF-8.
//   CWnd::EnableWindow / IsWindowEnabled / IsWindowVisible  as named; false without a window.
//   CWnd::SetAccessibleName / SetAccessibleDescription  what a screen reader says of it.
//   CWnd::DestroyWindow   destroys the window; m_hWnd null afterwards.
//   CEdit::SetSel         selects characters; (n, n) puts the caret at n.
//   CComboBox::AddString / GetCount / ResetContent / GetCurSel / SetCurSel /
//   GetItemDataString     a drop-down list and the string kept beside each item; -1 or
//                         empty without a window.
//   CMenu::AppendMenu     appends a command or, with MF_SEPARATOR, a separator.
//   AfxAddIconResource / AfxLoadIcon  icons by resource number, loaded once, shared.
//
// ---- Message boxes (framework/message_box.h): message_box_qt.cpp, message_box_win32.cpp
//   AfxMessageBox         modal, owned by the topmost window of the program, captioned
//                         AfxGetAppName(), OK only, the exclamation icon unless another
//                         is asked for; returns IDOK.
//
// ---- Busy input (framework/busy_input.h): busy_input_qt.cpp, busy_input_win32.cpp
//   class CBusyInput::Filter, CBusyInput::CBusyInput, CBusyInput::~CBusyInput  input to
//                         the busy dialog dropped while the object lives, what came
//                         meanwhile discarded when it ends; modal boxes take input.
//
// ---- Help (framework/help.h): help_viewer_qt.cpp, help_viewer_win32.cpp, help_viewer.h
//   WinHelp               below.
//   QuitHelp              closes what the viewer keeps open once the main window has ended
//                         (nothing where the viewer is a program of its own).
//
// ---- The progress bar (framework/progress_ctrl.h): progress_bar_qt.cpp, progress_bar_win32.cpp
//   ShowProgressBar       below.
//
// ---- File dialogs (framework/file_dialog.h): file_dialog_qt.cpp, file_dialog_win32.cpp
//   RunSystemFileDialog   below.
//   AfxGetDocumentsFolder the user's documents folder; empty where the system names none.

struct FileDialogRequest;

/// Shows `helpFile` at the anchor named after `dwContext` in the backend's help viewer;
/// false when the file cannot be read or shown. Called by AfxAppHelp.
bool WinHelp(const std::string& helpFile, unsigned long dwContext);

/// Shows range and position on bar `hBar` and paints it at once, as a transfer runs without
/// returning to the event loop. Called by CProgressCtrl.
void ShowProgressBar(HWND hBar, int nLower, int nUpper, int nPos);

/// Runs the system's dialog for `request`, modal to the topmost window of the program: the
/// path chosen, or nothing for Cancel. Called by CFileDialog when no test answers for it.
std::optional<std::string> RunSystemFileDialog(const FileDialogRequest& request);

}  // namespace zal
