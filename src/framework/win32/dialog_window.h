// The Win32 window of a framework dialog: the dialog template built in memory as a
// DLGTEMPLATEEX from the dialog's description, run by the system's dialog manager, and
// the dialog procedure that forwards its messages to the CDialog.
#pragma once

#include "framework/win32/windows_h.h"

#include <string>
#include <vector>

#include "framework/dialog.h"

namespace zal {

class CDialogWindow {
 public:
  explicit CDialogWindow(CDialog& dialog) : m_dialog(dialog) {}

  /// Runs the dialog modal to `owner`; the result it ended with, or -1.
  INT_PTR RunModal(::HWND owner);
  /// Makes the dialog modeless and hidden, owned by `owner`; false when it could not.
  bool CreateModeless(::HWND owner);

  ::HWND Handle() const { return m_hWnd; }
  bool IsModal() const { return m_modal; }

 private:
  static INT_PTR CALLBACK DialogProc(::HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  /// The template's controls as the dialog addresses them, once the window exists.
  void BindControls();
  /// The dialog moved to a monitor of another scale: its font at `dpi` and its layout again.
  void OnDpiChanged(UINT dpi, const RECT* suggested);

  CDialog& m_dialog;
  ::HWND m_hWnd = nullptr;
  bool m_modal = false;
  HFONT m_dpiFont = nullptr;  ///< the controls' font after a change of DPI
};

/// The face a template's font is asked for by on Win32, and the dialog style that goes with it.
struct Win32DialogFont {
  std::string face;
  DWORD style;
};
/// The font the dialog manager is asked for in place of the face `tmpl` names (see there).
Win32DialogFont DialogFontOf(const DialogTemplate& tmpl);

/// The in-memory DLGTEMPLATEEX of `tmpl`, DWORD-aligned as the dialog manager reads it.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& tmpl);

}  // namespace zal
