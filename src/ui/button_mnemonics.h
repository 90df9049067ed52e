// Mnemonics without Alt, as the dialog manager of the platform the dialogs come from has
// them: while the focus is on a button (where a letter types nothing), the letter of a
// control's mnemonic alone acts as Alt+letter does. In a text field a letter stays a letter.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zal {

/// Watches the keys that reach dialog `pDialog` (those its focused control did not take).
class CButtonMnemonics : public QObject {
 public:
  explicit CButtonMnemonics(QWidget* pDialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Acts on the control of `pDialog` whose mnemonic is Alt+`key`: a button is pressed, a
  /// label's buddy gets the focus. False when no enabled, visible control has it.
  bool Activate(int key);

  QPointer<QWidget> m_pDialog;
};

/// Gives `pDialog` letter-alone mnemonics on its buttons; they live as long as it does.
void InstallButtonMnemonics(QWidget* pDialog);

}  // namespace zal
