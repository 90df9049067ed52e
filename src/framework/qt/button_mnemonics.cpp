/*
 * Turns a letter or digit key, pressed alone or with Shift while a button of the watched dialog
 * has the focus, into a click on the first visible, enabled button whose mnemonic is Alt with that
 * key; the filter is the dialog's child, so it lives and dies with it.
 */
#include "framework/qt/button_mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace zal {

CButtonMnemonics::CButtonMnemonics(QWidget* pDialog) : QObject(pDialog), m_pDialog(pDialog) {
  pDialog->installEventFilter(this);
}

bool CButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_pDialog || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
  if (key->key() < Qt::Key_0 || key->key() > Qt::Key_Z) return false;
  // Only where a letter has nothing else to do: on a button of this dialog.
  const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  if (!focused || focused->window() != m_pDialog) return false;
  return Activate(key->key());
}

bool CButtonMnemonics::Activate(int key) {
  const QKeySequence wanted(Qt::ALT | Qt::Key(key));
  for (QAbstractButton* button : m_pDialog->findChildren<QAbstractButton*>()) {
    // findChildren also finds buttons inside other windows parented to the dialog; the window()
    // test leaves those out.
    if (button->window() == m_pDialog && button->isVisible() && button->isEnabled() &&
        QKeySequence::mnemonic(button->text()) == wanted) {
      button->click();  // the focus stays where it is, as with Alt+letter
      return true;
    }
  }
  return false;
}

void InstallButtonMnemonics(QWidget* pDialog) { new CButtonMnemonics(pDialog); }

}  // namespace zal
