// The Qt window of a framework dialog: it forwards the window system's commands (buttons,
// Esc, the close box, F1, the menu of window commands, Enter) to its CDialog.
#pragma once

#include <QDialog>
#include <QMargins>
#include <optional>

#include "framework/dialog.h"

class QMenu;

namespace zal {

class CDialogWindow : public QDialog {
 public:
  explicit CDialogWindow(CDialog& dialog);
  /// Destroyed with its owner or by its dialog: either way the dialog has no window after.
  ~CDialogWindow() override;

  CDialog& Dialog() const { return m_dialog; }
  /// Runs command `nID` of the dialog, as a click on the button with that id does.
  void Command(int nID) { m_dialog.OnCommand(nID); }
  void SelChange(int nID) { m_dialog.OnNotifySelChange(nID); }
  /// The menu of window commands, made with "&Close" on first use.
  QMenu* SystemMenu();
  /// Registers the wrapper of control `nID` for GetDlgItem.
  void AddControl(int nID, std::unique_ptr<CWnd> wrapper) {
    m_dialog.m_controls[nID] = std::move(wrapper);
  }

  void accept() override;
  void reject() override;

  /// The frame around the window as the window system has it now (none before it is shown).
  QMargins FrameMargins() const;
  /// The window was centred before the window system framed it, taking `guess` for its
  /// frame: once the real frame is known and differs, it is centred again, once.
  void CentredOnGuessedFrame(std::optional<QMargins> guess) { m_frameGuess = guess; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowSystemMenu(const QPoint& globalPos);

  CDialog& m_dialog;
  QMenu* m_pSystemMenu = nullptr;
  std::optional<QMargins> m_frameGuess;
};

/// Builds `tmpl`'s controls into `window`, placed and sized in dialog units of the window's
/// font, and registers each addressed control with its dialog.
void BuildTemplate(CDialogWindow& window, const DialogTemplate& tmpl);

}  // namespace zal
