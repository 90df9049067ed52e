// The Qt backend's side of the framework's windows: which widget a window is, and which
// dialog a widget belongs to. For the backend itself and for tests that drive the widgets.
#pragma once

class QDialog;
class QWidget;

namespace zal {

class CDialog;
class CWnd;

/// The widget of `pWnd`; null for none or before its window exists.
QWidget* QtWidget(const CWnd* pWnd);
/// The window of dialog `dlg`; null before DoModal or Create.
QDialog* QtDialog(const CDialog& dlg);
/// The dialog whose window `w` is; null when it is none of the framework's.
CDialog* DialogOf(const QWidget* w);

}  // namespace zal
