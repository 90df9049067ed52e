// The dialog framework of ZalConfig on Qt Widgets: a dialog base built from a Designer
// template, the data exchange between its controls and its members, and the framework's
// keyboard, help and system-menu behaviour.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <QDialog>
#include <QPointer>

#include "ui/resource.h"

class QLineEdit;
class QMenu;

namespace zal {

class CDialog;
class CProgressCtrl;

/// One run of a dialog's data exchange: its direction, and the control that the last
/// exchange prepared, which gets the focus when an entry is refused.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate);

  /// The control `nIDC` of the dialog, now the one that a refusal points at.
  QWidget* PrepareCtrl(int nIDC);
  /// The same for an edit control; null when `nIDC` is none.
  QLineEdit* PrepareEditCtrl(int nIDC);
  /// Refuses the last prepared control's entry: it gets the focus with its text selected,
  /// and every exchange after this one does nothing.
  void Fail();
  bool Failed() const { return m_bFailed; }

  const bool m_bSaveAndValidate;  ///< true: controls to members, with validation
  CDialog* const m_pDlgWnd;
  QWidget* m_pLastControl = nullptr;

 private:
  bool m_bFailed = false;
};

// Data exchange between a text field and a member: shown as "%d", "%lu" or "%.15g";
// read by the rules of ui/ddx_rules.h, with the framework's prompt on a refused entry.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::uint32_t& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
/// Range checks, run only when reading from the screen, right after the field's DDX_Text.
void DDV_MinMaxDWord(CDataExchange* pDX, std::uint32_t value, std::uint32_t minVal,
                     std::uint32_t maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
/// The index of a combo box's selected item; -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// Binds a progress control to its bar, on the first exchange only.
void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl);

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

/// Keeps a dialog from acting on input while it is busy inside one of its handlers:
/// keyboard and mouse input to it and to its modeless windows is dropped, and so is what
/// the user typed or clicked meanwhile, which is discarded before the dialog takes input
/// again. Modal boxes shown meanwhile take input as usual.
class CBusyInput : public QObject {
 public:
  explicit CBusyInput(QWidget* pDialog);
  ~CBusyInput() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_pDialog;
};

}  // namespace zal
