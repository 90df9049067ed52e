// A dialog's layout at its DPI, on Win32: each control at its template place in dialog units
// of the dialog's font, the whole grown by the framework's one factor where a label's or a
// button's text needs more room than the template gives it.
#pragma once

#include "framework/win32/windows_h.h"

#include "framework/dialog_template.h"

namespace zal {

/// The room a button leaves between its edge and its text on each side, at 96 dots per inch.
inline constexpr int kButtonTextMarginAt96 = 3;

/// The dots per inch of `window`: its monitor's for a per-monitor-aware program.
UINT WindowDpi(::HWND window);

/// The font of `tmpl` at `dpi` dots per inch, made as the dialog manager makes a template's
/// font; null when the system refuses it. The caller deletes it.
HFONT TemplateFont(const DialogTemplate& tmpl, UINT dpi);

/// Lays out `dialog`, made from `tmpl`, in `font` (the font its controls have) at `dpi`:
/// measures each label's and button's text and places the dialog and every control at their
/// template places grown by the factor that makes the widest fit (1 where all fit), keeping
/// the window's top-left corner.
void FitDialogToTexts(::HWND dialog, const DialogTemplate& tmpl, HFONT font, UINT dpi);

/// Leaves a change of DPI to the dialog's own handling: the system's dialog manager would
/// otherwise place the controls again from the template, undoing the fit.
void KeepDpiChangesToDialog(::HWND dialog);

}  // namespace zal
