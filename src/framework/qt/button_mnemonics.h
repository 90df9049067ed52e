// Mnemonics without Alt, as the dialog manager of the platform the dialogs come from has
// them: while the focus is on a button (where a letter types nothing), the letter of a
// button's mnemonic alone presses it, as Alt+letter does. In a text field a letter stays a
// letter.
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
  /// Presses the button of `pDialog` whose mnemonic is Alt+`key`; false when no enabled,
  /// visible button has it.
  bool Activate(int key);

  QPointer<QWidget> m_pDialog;
};

/// Gives `pDialog` letter-alone mnemonics on its buttons; they live as long as it does.
void InstallButtonMnemonics(QWidget* pDialog);

}  // namespace zal
