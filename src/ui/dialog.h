// The dialog framework of ZalConfig on Qt Widgets: a dialog base built from a Designer
// template, with the framework's keyboard, help and system-menu behaviour. The data
// exchange between its controls and its members is in ui/data_exchange.h and ui/ddx.h.
#pragma once

#include <functional>
#include <map>

#include <QDialog>
#include <QPointer>

#include "ui/resource.h"

class QMenu;

namespace zal {

class CDataExchange;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

/// A dialog built from Designer template `nIDTemplate`. Like the window system's dialogs
/// its window, with the template's controls, exists only once DoModal or Create has made
/// it; OnInitDialog then runs before it is shown.
class CDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CDialog(int nIDTemplate, QWidget* pParentWnd = nullptr);
  ~CDialog() override;

  /// Runs the dialog modal to its owner (the parent given, or the main window) and
  /// returns the id it ended with: IDOK, IDCANCEL, or -1 when it could not be created.
  int DoModal();
  /// Creates the dialog modeless and hidden, owned by `pParentWnd` or the main window.
  bool Create(int nIDTemplate, QWidget* pParentWnd = nullptr);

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

  QWidget* GetDlgItem(int nID) const;
  /// Moves the focus to `pCtrl`, selecting all of an edit control's text.
  void GotoDlgCtrl(QWidget* pCtrl);
  /// The dialog's own menu of window commands, reached through its context menu
  /// (right mouse button, Menu key, Shift+F10); created with "&Close" on first use.
  QMenu* GetSystemMenu();

  /// The help topic of this dialog: its template number plus HID_BASE_RESOURCE.
  unsigned long GetHelpContext() const { return HID_BASE_RESOURCE + unsigned(m_nIDTemplate); }

 protected:
  /// Builds the template's controls into this dialog (the Designer form's setupUi).
  virtual void LoadTemplate() = 0;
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
  /// Runs command `nID`: a mapped handler, else OnOK for 1 and OnCancel for 2.
  void OnCommand(int nID);

  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 public slots:
  void accept() override;
  void reject() override;

 private:
  bool CreateWindow(QWidget* pOwner);
  void ShowSystemMenu(const QPoint& globalPos);

  const int m_nIDTemplate;
  QPointer<QWidget> m_pParentWnd;
  bool m_bCreated = false;
  std::map<int, std::function<void()>> m_commands;
  QMenu* m_pSystemMenu = nullptr;
};

}  // namespace zal
