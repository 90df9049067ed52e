// The dialogs from the keyboard: a mnemonic's letter alone presses its button while the
// focus is on a button, and types itself in a field; Alt+letter works everywhere; the
// buttons Communication Setup has beyond OK and Cancel have no letter, and Tab and Space
// reach them; Tab goes round every dialog in its visual order.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui_support.h"
#include "platform/serial/serial_devices.h"
#include "support/fake_system.h"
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

// Concludes that a key pressed nothing from an event rather than from a pause. A mnemonic
// presses its button a moment after the key, from the button's click timer; a button of the
// test's own in `window`, clicked the same way after the key, is clicked after any press
// that the key started, so once it has been, such a press has come through too.
class Sentinel {
 public:
  explicit Sentinel(QWidget* window)
      : m_button(new QPushButton(QStringLiteral("sentinel"), window)) {
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->show();
    QObject::connect(m_button, &QPushButton::clicked, [this] { m_arrived = true; });
  }
  ~Sentinel() { delete m_button.data(); }
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;

  /// Clicks the sentinel as a mnemonic clicks; true once the click has arrived.
  bool Pass() {
    if (!m_button) return false;
    m_button->animateClick();
    return QTest::qWaitFor([this] { return m_arrived; }, kWait);
  }

 private:
  QPointer<QPushButton> m_button;
  bool m_arrived = false;
};

// One USB adapter on the machine, so that Communication Setup enables every control.
struct OneAdapter {
  OneAdapter() : system(root.path().toStdString()) {
    system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
    theApp.m_services.systemRoots = system.Roots();
  }
  ~OneAdapter() { theApp.m_services.systemRoots = SystemRoots(); }
  QString byId() const { return root.filePath(QString("dev/serial/by-id/") + kFtdiAId); }

  QTemporaryDir root;
  FakeSystem system;
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void mnemonicLetters_data();
  void mnemonicLetters();
  void keysInCommunicationSetup_data();
  void keysInCommunicationSetup();
  void tabOrderOfCommunicationSetup();
  void tabOrderOfAboutBox();
};

void KeyboardTest::cleanup() { CheckNothingLeftOver(); }

void KeyboardTest::mnemonicLetters_data() {
  QTest::addColumn<QString>("focus");  // a button's name, or a field's id
  QTest::addColumn<QString>("key");    // the character typed
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("pressed");    // the button pressed; empty: none
  QTest::addColumn<QString>("fieldText");  // what field 1003 shows afterwards
  const int none = Qt::NoModifier;
  QTest::newRow("W on Exit writes") << "IDOK"
                                    << "w" << none << "IDC_WRITE"
                                    << "1000";
  QTest::newRow("shift+W on COM Setup writes") << "IDC_COM_SETUP"
                                               << "W" << int(Qt::ShiftModifier) << "IDC_WRITE"
                                               << "1000";
  QTest::newRow("R on Write reads") << "IDC_WRITE"
                                    << "r" << none << "IDC_READ"
                                    << "1000";
  QTest::newRow("S on Read opens COM Setup") << "IDC_READ"
                                             << "s" << none << "IDC_COM_SETUP"
                                             << "1000";
  QTest::newRow("X on Exit, no mnemonic") << "IDOK"
                                          << "x" << none << ""
                                          << "1000";
  QTest::newRow("E on Exit, no mnemonic") << "IDOK"
                                          << "e" << none << ""
                                          << "1000";
  QTest::newRow("w in a field types w") << "1003"
                                        << "w" << none << ""
                                        << "1000w";
  QTest::newRow("r in a field types r") << "1003"
                                        << "r" << none << ""
                                        << "1000r";
  QTest::newRow("S in a field types S") << "1003"
                                        << "S" << int(Qt::ShiftModifier) << ""
                                        << "1000S";
  QTest::newRow("alt+W in a field writes") << "1003"
                                           << "w" << int(Qt::AltModifier) << "IDC_WRITE"
                                           << "1000";
  QTest::newRow("alt+S on Exit opens COM Setup") << "IDOK"
                                                 << "s" << int(Qt::AltModifier) << "IDC_COM_SETUP"
                                                 << "1000";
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
    WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
              [&] {
                setupShown = true;
                W(ActiveModal<CComSetupDialog>())->reject();
              });

  QWidget* target =
      focus.startsWith("ID") ? static_cast<QWidget*>(m.button(focus)) : m.field(focus.toInt());
  target->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->end(false);
  QTRY_COMPARE(QApplication::focusWidget(), target);
  QTest::keyClick(target, key.at(0).toLatin1(), Qt::KeyboardModifiers(modifiers));

  if (pressed.isEmpty()) {
    Sentinel sentinel(m.window());
    QVERIFY(sentinel.Pass());
    QCOMPARE(clicked, QStringList());
    QCOMPARE(m.sim.frames(), QStringList());
  } else {
    QTRY_COMPARE_WITH_TIMEOUT(clicked, QStringList{pressed}, kWait);
  }
  // What each press did to the device: a write or a read of the whole set, or nothing.
  if (pressed == "IDC_WRITE")
    QCOMPARE(m.sim.waitForFrames(15).value(2), QStringLiteral("02 01 04 C0 D4 01 00 9C"));
  if (pressed == "IDC_READ") QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
  if (pressed == "IDC_COM_SETUP") QTRY_VERIFY_WITH_TIMEOUT(setupShown, kWait);
  QCOMPARE(m.field(1003)->text(), fieldText);
  QVERIFY(boxes.boxes().empty());
  QVERIFY(m.window()->isVisible());
}

void KeyboardTest::keysInCommunicationSetup_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QString>("key");  // the character typed, or "space"
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("pressed");  // the button pressed; empty: none
  const int none = Qt::NoModifier;
  const int alt = Qt::AltModifier;
  QTest::newRow("d on OK presses nothing") << "IDOK"
                                           << "d" << none << "";
  QTest::newRow("a on OK presses nothing") << "IDOK"
                                           << "a" << none << "";
  QTest::newRow("d on Cancel presses nothing") << "IDCANCEL"
                                               << "d" << none << "";
  QTest::newRow("d on Assign presses nothing") << "IDC_ASSIGN"
                                               << "d" << none << "";
  QTest::newRow("alt+D presses nothing") << "IDOK"
                                         << "d" << alt << "";
  QTest::newRow("alt+A presses nothing") << "IDC_COM_PORT"
                                         << "a" << alt << "";
  QTest::newRow("space on Default presses it") << "IDC_DEFAULT"
                                               << "space" << none << "IDC_DEFAULT";
  QTest::newRow("space on Assign presses it") << "IDC_ASSIGN"
                                              << "space" << none << "IDC_ASSIGN";
}

// COM3, selected, stands for the simulated device; an adapter is found, so Assign and
// Default are both enabled.
void KeyboardTest::keysInCommunicationSetup() {
  QFETCH(QString, focus);
  QFETCH(QString, key);
  QFETCH(int, modifiers);
  QFETCH(QString, pressed);
  MainDialog m;
  const OneAdapter adapter;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QStringList clicked;
  QString before, after;
  bool stillOpen = false, sentinelPassed = false;
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
              if (!QTest::qWaitForWindowActive(W(setup))) return W(setup)->reject();
              for (const QString name : {"IDOK", "IDCANCEL", "IDC_ASSIGN", "IDC_DEFAULT"})
                connect(W(setup)->findChild<QPushButton*>(name), &QPushButton::clicked, this,
                        [&clicked, name] { clicked << name; });
              auto* device = W(setup)->findChild<QLineEdit*>("IDC_PORT_DEVICE");
              before = device->text();
              QWidget* target = W(setup)->findChild<QWidget*>(focus);
              target->setFocus(Qt::TabFocusReason);
              if (key == "space")
                QTest::keyClick(target, Qt::Key_Space);
              else
                QTest::keyClick(target, key.at(0).toLatin1(), Qt::KeyboardModifiers(modifiers));
              Sentinel sentinel(W(setup));
              sentinelPassed = sentinel.Pass();
              after = device->text();
              stillOpen = W(setup)->isVisible();
              if (stillOpen) W(setup)->reject();
            });
  m.dlg.OnComSetup();
  QVERIFY(sentinelPassed);
  QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
  QVERIFY2(stillOpen, "neither OK nor Cancel was pressed");
  QCOMPARE(before, m.sim.device() + ", present");
  if (pressed.isEmpty()) QCOMPARE(after, before);
  if (pressed == "IDC_DEFAULT")
    QVERIFY2(after.startsWith("/dev/ttyS2 (the default), "), qPrintable(after));
  if (pressed == "IDC_ASSIGN") QCOMPARE(after, adapter.byId() + ", present");
}

void KeyboardTest::tabOrderOfCommunicationSetup() {
  MainDialog m;
  const OneAdapter adapter;
  QStringList forward, backward, wanted;
  WhenReady(
      [] { return ActiveModal<CComSetupDialog>() != nullptr; },
      [&] {
        CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
        if (QTest::qWaitForWindowActive(W(setup))) {
          // The template's controls in its order, the focus starting on OK, then the device
          // rows, Assign and Default included (all enabled: an adapter is found, and COM3
          // stands for another device than its default).
          wanted = QStringList{
              "IDOK",       "IDCANCEL",   "IDC_COM_PORT", "IDC_PORT_DEVICE", "IDC_FOUND_DEVICES",
              "IDC_ASSIGN", "IDC_DEFAULT"};
          forward = FocusRound(Qt::Key_Tab, int(wanted.size()));
          backward = FocusRound(Qt::Key_Backtab, int(wanted.size()));
        }
        W(setup)->reject();
      });
  m.dlg.OnComSetup();
  QVERIFY(!wanted.isEmpty());
  QCOMPARE(forward, wanted + QStringList{"IDOK"});
  QStringList reversed{"IDOK"};
  for (qsizetype i = wanted.size() - 1; i >= 0; --i) reversed << wanted[i];
  QCOMPARE(backward, reversed);
}

void KeyboardTest::tabOrderOfAboutBox() {
  MainDialog m;
  QStringList order;
  WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; },
            [&] {
              CAboutBox* about = ActiveModal<CAboutBox>();
              if (QTest::qWaitForWindowActive(W(about))) order = FocusRound(Qt::Key_Tab, 2);
              W(about)->reject();
            });
  m.dlg.OnSysCommand(IDM_ABOUTBOX, 0);
  QCOMPARE(order, (QStringList{"IDOK", "IDOK", "IDOK"}));
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
