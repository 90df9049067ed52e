// The dialogs from the keyboard: a mnemonic's letter alone presses its button while the
// focus is on a button, and types itself in a field; Alt+letter works everywhere; Tab
// goes round every dialog in its visual order.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui_support.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr int kWait = 20000;

// The names of the widgets that have the focus, from the current one on, after each of
// `count` presses of `key`.
QStringList FocusRound(Qt::Key key, int count) {
  QStringList order;
  for (int i = 0; i < count; ++i) {
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  order << QApplication::focusWidget()->objectName();
  return order;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void mnemonicLetters_data();
  void mnemonicLetters();
  void tabOrderOfCommunicationSetup();
  void tabOrderOfAboutBox();
};

void KeyboardTest::cleanup() { CheckNothingLeftOver(); }

void KeyboardTest::mnemonicLetters_data() {
  QTest::addColumn<QString>("focus");    // a button's name, or a field's id
  QTest::addColumn<QString>("key");  // the character typed
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("pressed");  // the button pressed; empty: none
  QTest::addColumn<QString>("fieldText");  // what field 1003 shows afterwards
  const int none = Qt::NoModifier;
  QTest::newRow("W on Exit writes") << "IDOK" << "w" << none << "IDC_WRITE" << "1000";
  QTest::newRow("shift+W on COM Setup writes") << "IDC_COM_SETUP" << "W" << int(Qt::ShiftModifier)
                                               << "IDC_WRITE" << "1000";
  QTest::newRow("R on Write reads") << "IDC_WRITE" << "r" << none << "IDC_READ" << "1000";
  QTest::newRow("S on Read opens COM Setup") << "IDC_READ" << "s" << none << "IDC_COM_SETUP" << "1000";
  QTest::newRow("X on Exit, no mnemonic") << "IDOK" << "x" << none << "" << "1000";
  QTest::newRow("E on Exit, no mnemonic") << "IDOK" << "e" << none << "" << "1000";
  QTest::newRow("w in a field types w") << "1003" << "w" << none << "" << "1000w";
  QTest::newRow("r in a field types r") << "1003" << "r" << none << "" << "1000r";
  QTest::newRow("S in a field types S") << "1003" << "S" << int(Qt::ShiftModifier) << "" << "1000S";
  QTest::newRow("alt+W in a field writes") << "1003" << "w" << int(Qt::AltModifier)
                                           << "IDC_WRITE" << "1000";
  QTest::newRow("alt+S on Exit opens COM Setup") << "IDOK" << "s" << int(Qt::AltModifier)
                                                 << "IDC_COM_SETUP" << "1000";
}

void KeyboardTest::mnemonicLetters() {
  QFETCH(QString, focus);
  QFETCH(QString, key);
  QFETCH(int, modifiers);
  QFETCH(QString, pressed);
  QFETCH(QString, fieldText);
  MainDialog m;
  MessageBoxRecorder boxes;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QStringList clicked;
  for (const QString name : {"IDOK", "IDC_WRITE", "IDC_READ", "IDC_COM_SETUP"})
    connect(m.button(name), &QPushButton::clicked, this, [&clicked, name] { clicked << name; });
  // Communication Setup, when it opens, is closed again.
  bool setupShown = false;
  if (pressed == "IDC_COM_SETUP")
    WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; }, [&] {
      setupShown = true;
      W(ActiveModal<CComSetupDialog>())->reject();
    });

  QWidget* target = focus.startsWith("ID") ? static_cast<QWidget*>(m.button(focus)) : m.field(focus.toInt());
  target->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->end(false);
  QTRY_COMPARE(QApplication::focusWidget(), target);
  QTest::keyClick(target, key.at(0).toLatin1(), Qt::KeyboardModifiers(modifiers));

  if (pressed.isEmpty()) {
    QTest::qWait(300);  // long enough for an animated click to come through
    QCOMPARE(clicked, QStringList());
    QCOMPARE(m.sim.frames(), QStringList());
  } else {
    QTRY_COMPARE_WITH_TIMEOUT(clicked, QStringList{pressed}, kWait);
  }
  // What each press did to the device: a write or a read of the whole set, or nothing.
  if (pressed == "IDC_WRITE") QCOMPARE(m.sim.waitForFrames(15).value(2), QStringLiteral("02 01 04 C0 D4 01 00 9C"));
  if (pressed == "IDC_READ") QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
  if (pressed == "IDC_COM_SETUP") QTRY_VERIFY_WITH_TIMEOUT(setupShown, kWait);
  QCOMPARE(m.field(1003)->text(), fieldText);
  QVERIFY(boxes.boxes().empty());
  QVERIFY(m.window()->isVisible());
}

void KeyboardTest::tabOrderOfCommunicationSetup() {
  MainDialog m;
  QStringList forward, backward, wanted;
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; }, [&] {
    CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
    if (QTest::qWaitForWindowActive(W(setup))) {
      // From top to bottom: the list, the device rows, then OK and Cancel left to right; the
      // focus starts on OK. The found devices and Assign are disabled, and so left out, on a
      // machine with no serial adapter; Default where the name stands for its default.
      for (const char* name : {"IDOK", "IDCANCEL", "IDC_COM_PORT", "IDC_PORT_DEVICE",
                               "IDC_FOUND_DEVICES", "IDC_ASSIGN", "IDC_DEFAULT"}) {
        const QWidget* w = W(setup)->findChild<QWidget*>(name);
        if (w && w->isEnabled()) wanted << name;
      }
      forward = FocusRound(Qt::Key_Tab, int(wanted.size()));
      backward = FocusRound(Qt::Key_Backtab, int(wanted.size()));
    }
    W(setup)->reject();
  });
  m.dlg.OnComSetup();
  QVERIFY(wanted.size() >= 4);
  QCOMPARE(forward, wanted + QStringList{"IDOK"});
  QStringList reversed{"IDOK"};
  for (qsizetype i = wanted.size() - 1; i >= 0; --i) reversed << wanted[i];
  QCOMPARE(backward, reversed);
}

void KeyboardTest::tabOrderOfAboutBox() {
  MainDialog m;
  QStringList order;
  WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; }, [&] {
    CAboutBox* about = ActiveModal<CAboutBox>();
    if (QTest::qWaitForWindowActive(W(about))) order = FocusRound(Qt::Key_Tab, 2);
    W(about)->reject();
  });
  m.dlg.OnSysCommand(IDM_ABOUTBOX, 0);
  QCOMPARE(order, (QStringList{"IDOK", "IDOK", "IDOK"}));
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
