// The dialog framework's dialog base: a dialog built from its template, with one data
// exchange routine per dialog, command handlers by control id, and the framework's
// keyboard, help and system-menu behaviour. The window itself is the backend's: which
// members it defines is listed in framework/backend.h.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "framework/afx_ids.h"
#include "framework/dialog_template.h"
#include "framework/wnd.h"

namespace zal {

class CDataExchange;
class CDialogWindow;  // the backend's window of a dialog

/// A dialog built from `tmpl`, which must outlive it. Its window, with the template's controls,
/// exists only once DoModal or Create has made it; OnInitDialog then runs before it is shown.
class CDialog : public CWnd {
 public:
  explicit CDialog(const DialogTemplate& tmpl, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  /// Runs the dialog modal to its owner (the parent given, or the main window) and returns
  /// the id it ended with: IDOK, IDCANCEL, or -1 when it could not be created.
  int DoModal();
  /// Creates the dialog modeless and hidden, owned by `pParentWnd` or the main window.
  bool Create(int nIDTemplate, CWnd* pParentWnd = nullptr);

  /// Moves data between controls and members: from the controls, with validation, when
  /// `bSaveAndValidate`; false when an entry was refused.
  bool UpdateData(bool bSaveAndValidate = true);
  void EndDialog(int nResult);

  /// Puts the window's centre on its owner's centre, kept inside the owner's screen.
  void CenterWindow();
  void ShowWindow(int nCmdShow);
  /// Paints the window at once, waiting (without taking input) for the window system to
  /// put it on screen first.
  void UpdateWindow();

  /// The control `nID`; null before the window exists or when the template has none.
  CWnd* GetDlgItem(int nID) const;
  /// Moves the focus to `pCtrl`, selecting all of an edit control's text.
  void GotoDlgCtrl(CWnd* pCtrl);
  /// The dialog's menu of window commands; null before the window exists.
  CMenu* GetSystemMenu(bool bRevert = false);
  /// The icon of the window's caption and taskbar button.
  void SetIcon(const CIcon& icon, bool bBigIcon);

  const DialogTemplate& Template() const { return m_template; }
  /// The help topic of this dialog: its template number plus HID_BASE_RESOURCE.
  unsigned long GetHelpContext() const { return HID_BASE_RESOURCE + unsigned(m_template.id); }
  /// The backend's window; null before DoModal or Create.
  CDialogWindow* Window() const { return m_pWindow.get(); }

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  /// Shows the members in the controls; true gives the focus to the first tab stop.
  virtual bool OnInitDialog();
  /// Command id 1: validate, then end with IDOK.
  virtual void OnOK();
  /// Command id 2 (Esc, the close box, Alt+F4): end with IDCANCEL, reading nothing.
  virtual void OnCancel();
  /// A command of the system menu.
  virtual void OnSysCommand(unsigned nID, long lParam);
  /// F1: the application's Help command for this dialog's topic.
  virtual void OnHelp();

  /// Binds command `nID` (a button's click) to `handler`: the dialog's message map.
  void OnCommandId(int nID, std::function<void()> handler);
  /// Binds a change of combo box `nID`'s selection to `handler`.
  void OnSelChange(int nID, std::function<void()> handler);
  /// Binds a change of the system's devices to `handler`, while the window exists: on
  /// Windows the WM_DEVICECHANGE that the system sends every top-level window; elsewhere
  /// `watchDescriptor` turning readable (-1 for none), which the handler must then read.
  void OnDeviceChange(int watchDescriptor, std::function<void()> handler);

 private:
  friend class CDialogWindow;

  /// Makes the window and its controls once, owned by `pOwner`, and initialises it.
  bool CreateWindowOnce(CWnd* pOwner);
  /// Runs command `nID`: a mapped handler, else OnOK for 1 and OnCancel for 2.
  void OnCommand(int nID);
  void OnNotifySelChange(int nID);
  void OnNotifyDeviceChange();

  const DialogTemplate& m_template;  ///< a program's template, which outlives its dialogs
  CWnd* m_pParentWnd;
  std::unique_ptr<CDialogWindow> m_pWindow;
  std::map<int, std::unique_ptr<CWnd>> m_controls;
  std::unique_ptr<CMenu> m_pSystemMenu;
  std::map<int, std::function<void()>> m_commands;
  std::map<int, std::function<void()>> m_selChanges;
  std::function<void()> m_deviceChange;
};

}  // namespace zal
