// The main configuration dialog, driven as a user drives it, against zalsim on a
// pseudo-terminal: what the fields show, what the device received, and what was said.
#include <cmath>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "app/config_app.h"
#include "gui_support.h"
#include "link/transact.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/config_dialog.h"
#include "framework/help.h"
#include "framework/qt/help_viewer.h"
#include "framework/message_box.h"
#include "framework/qt/message_box_hook.h"

using namespace zal;
using namespace zal::test;

namespace {

// In milliseconds, the unit QTRY_VERIFY_WITH_TIMEOUT takes.
constexpr int kWait = 20000;  // upper bound for anything the dialog does

// Replaces the field's text with `text` through the clipboard, as a paste does.
void PasteInto(QLineEdit* edit, const QString& text) {
  // The focus must be in the field for Ctrl+V to reach it. Selecting everything first makes the
  // paste replace the whole text instead of inserting at the cursor.
  QGuiApplication::clipboard()->setText(text);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Returns null once the progress window is hidden or gone. The message-box hooks call it to tell
// whether a box came up while a transfer window stood.
QWidget* TransferWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("IDD_TRANSFER") && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

// Each private slot is a QtTest test function. A slot ending in _data fills the table that its
// namesake then runs once per row.
class ConfigDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void startsWithTheDefaults();
  void layoutAndKeyboard();
  void readThenWriteRoundTrip();
  void entry_data();
  void entry();
  void firstRefusedFieldInExchangeOrder_data();
  void firstRefusedFieldInExchangeOrder();
  void failedReadChangesNoField();
  void everyStepIsOnScreenAsItHappens();
  void failedWriteKeepsTypedText();
  void firmwareFieldRefreshedOnlyByRead();
  void deviceValuesShownTruncatedAndUnchecked();
  void enterAndEscape_data();
  void enterAndEscape();
  void inputDuringTransferIsDropped();
  void progressWindowStaysOnScreen_data();
  void progressWindowStaysOnScreen();
  void aboutFromContextMenu_data();
  void aboutFromContextMenu();
  void contextMenuCloseCancels();
  void comSetupChoosesNextTransfersPort_data();
  void comSetupChoosesNextTransfersPort();
  void helpKey_data();
  void helpKey();
};

// QtTest calls cleanup after every test function and after each data row, so every row ends with
// CheckNothingLeftOver.
void ConfigDialogTest::cleanup() { CheckNothingLeftOver(); }

void ConfigDialogTest::startsWithTheDefaults() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // kDefaultTexts covers the eleven editable fields. The firmware field, 1001, is not among them
  // and starts at 0.
  QCOMPARE(m.fieldTexts(), kDefaultTexts);
  QCOMPARE(m.field(1001)->text(), QStringLiteral("0"));
  // The focus is in the first field with its text selected.
  QTRY_COMPARE(QApplication::focusWidget(), m.field(1002));
  // 120 is the delay field's default text. With it selected, the first key typed replaces it.
  QCOMPARE(m.field(1002)->selectedText(), QStringLiteral("120"));
  SaveScreenshot(m.window(), "main_dialog");
}

void ConfigDialogTest::layoutAndKeyboard() {
  MainDialog m;
  QCOMPARE(m.window()->windowTitle(), QStringLiteral("ZAL Configuration Utility"));
  QVERIFY(!m.window()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!m.window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!m.window()->windowIcon().isNull());

  const QStringList labels = {"Delay between shut-down command and power-off",
                              "Control signal settling time for turn-on edge",
                              "Control signal settling time for turn-off edge",
                              "Button settling time for short presses",
                              "Button settling time for long presses",
                              "Low battery condition settling time",
                              "Low battery thershold",
                              "Acoustic signals before power will be turned off",
                              "Limited on-time in ms",
                              "Minimum time between turning off and re-turning on",
                              "Time the OS needs to boot"};
  const QStringList units = {"[s]", "[ms]", "[ms]",  "[ms]", "[ms]", "[s]",
                             "[V]", "[s]",  "[min]", "[s]",  "[s]"};
  // kRowIds and kRowNames run in step with labels and units: row 0 is the delay (1002) and row 10
  // the boot time (1012).
  for (int row = 0; row < kRowIds.size(); ++row) {
    const int id = kRowIds[row];
    auto* label = m.window()->findChild<QLabel*>("IDC_STATIC_" + kRowNames[row]);
    auto* unit = m.window()->findChild<QLabel*>("IDC_STATIC_" + kRowNames[row] + "_UNIT");
    QCOMPARE(m.field(id)->objectName(), "IDC_" + kRowNames[row]);
    QLineEdit* edit = m.field(id);
    QVERIFY(label && unit && edit);
    QCOMPARE(label->text(), labels[row]);
    QCOMPARE(unit->text(), units[row]);
    QVERIFY(edit->alignment() & Qt::AlignRight);
    // Three columns: label, field, unit, each row below the one before; no text clipped.
    QVERIFY(label->geometry().right() < edit->geometry().left());
    QVERIFY(edit->geometry().right() < unit->geometry().left());
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(unit->width() >= unit->sizeHint().width());
    // Each row sits lower than the one before, and every field shares the delay field's x, which
    // together make the middle column.
    if (row > 0) QVERIFY(edit->y() > m.field(kRowIds[row - 1])->y());
    QCOMPARE(edit->x(), m.field(1002)->x());
  }
  QLineEdit* firmware = m.field(1001);
  QVERIFY(!firmware->isEnabled());
  QVERIFY(firmware->alignment() & Qt::AlignRight);
  QCOMPARE(m.window()->findChild<QLabel*>("IDC_STATIC_FIRMWARE_REV")->text(),
           QStringLiteral("Firmware Rev."));
  // The firmware field sits below the last row, the boot time.
  QVERIFY(firmware->y() > m.field(1012)->y());

  // The buttons, left to right; none is the default or becomes it.
  const QStringList names = {"IDOK", "IDC_WRITE", "IDC_READ", "IDC_COM_SETUP"};
  const QStringList texts = {"Exit", "&Write to ZAL", "&Read from ZAL", "COM &Setup..."};
  for (int i = 0; i < names.size(); ++i) {
    QPushButton* b = m.button(names[i]);
    QVERIFY(b);
    QCOMPARE(b->text(), texts[i]);
    // Qt makes a dialog's push buttons auto-default unless told otherwise, so both flags are
    // checked on each button.
    QVERIFY(!b->isDefault());
    QVERIFY(!b->autoDefault());
    QVERIFY(b->width() >= b->sizeHint().width());
    QVERIFY(b->y() > firmware->y());
    if (i > 0) QVERIFY(b->x() > m.button(names[i - 1])->geometry().right());
  }

  // Tab order: the fields top to bottom, then the buttons; the firmware field is skipped.
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTRY_COMPARE(QApplication::focusWidget(), m.field(1002));
  QStringList order;
  // Sixteen presses for fifteen stops. The sixteenth name is the first field again, which shows
  // that the order wraps, and the last Tab leaves the focus on 1003.
  for (int i = 0; i < 16; ++i) {
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(order, (QStringList{"IDC_SHUTDOWN_DELAY", "IDC_TURN_ON_SETTLE", "IDC_TURN_OFF_SETTLE",
                               "IDC_SHORT_PRESS", "IDC_LONG_PRESS", "IDC_LOW_BATT_SETTLE",
                               "IDC_LOW_BATT_LEVEL", "IDC_BEEP_TIME", "IDC_ON_TIME_LIMIT",
                               "IDC_MIN_OFF_TIME", "IDC_BOOT_TIME", "IDOK", "IDC_WRITE", "IDC_READ",
                               "IDC_COM_SETUP", "IDC_SHUTDOWN_DELAY"}));
  // Tabbing into a field selects its text.
  QCOMPARE(QApplication::focusWidget(), m.field(1003));
  // 1000 is the turn-on field's default text.
  QCOMPARE(m.field(1003)->selectedText(), QStringLiteral("1000"));
}

void ConfigDialogTest::readThenWriteRoundTrip() {
  // The first list goes to the simulator's command line. The second sets the device's entries in
  // device units: milliseconds for the times, tenths of a volt for LowBattLevel. Aux has no field.
  MainDialog m({"--firmware", "9"}, {{"ShutdownDelay", "90000"},
                                     {"TurnOnSettle", "1500"},
                                     {"TurnOffSettle", "12000"},
                                     {"ShortPress", "800"},
                                     {"LongPress", "5000"},
                                     {"LowBattSettle", "15000"},
                                     {"LowBattLevel", "115"},
                                     {"Aux", "3"},
                                     {"BeepTime", "20000"},
                                     {"OnTimeLimit", "1800000"},
                                     {"MinOffTime", "7000"},
                                     {"BootTime", "180000"}});
  MessageBoxRecorder boxes;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QVERIFY(m.read());
  // A read is fifteen exchanges: begin, firmware query, one for each of the twelve parameters (Aux
  // included), and end.
  QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
  // Device units are divided down for display: 90000 ms shows 90 s, 1800000 ms shows 30 min, and
  // 115 tenths shows 11.5 V.
  QCOMPARE(m.fieldTexts(), (QStringList{"90", "1500", "12000", "800", "5000", "15", "11.5", "20",
                                        "30", "7", "180"}));
  QCOMPARE(m.field(1001)->text(), QStringLiteral("9"));

  const QStringList typed = {"60",   "500", "2000", "250", "3000", "20",
                             "11.5", "30",  "20",   "8",   "300"};
  for (int row = 0; row < kRowIds.size(); ++row) TypeInto(m.field(kRowIds[row]), typed[row]);
  QVERIFY(m.write());
  // waitForFrames(30) counts from the start of the run, so mid(15) drops the read and leaves the
  // write's fifteen frames.
  const QStringList frames = m.sim.waitForFrames(30).mid(15);
  QCOMPARE(frames,
           (QStringList{BeginFrame(), FirmwareQueryFrame(), "02 01 04 60 EA 00 00 51",
                        "04 01 02 F4 01 FC", "05 01 02 D0 07 DF", "06 01 02 FA 00 03",
                        "07 01 02 B8 0B CD", "09 01 02 20 4E 7A", "0A 01 02 73 00 80",
                        // the value the program never shows goes back as it was read
                        "0B 01 01 03 10", "0C 01 04 30 75 00 00 B6", "0D 01 04 80 4F 12 00 F3",
                        "0E 01 04 40 1F 00 00 72", "0F 01 04 E0 93 04 00 8B", EndFrame()}));
  // The 20 minutes typed reach the device as 20 × 60000 = 1200000 ms.
  QCOMPARE(m.sim.sim().state().at("OnTimeLimit"), std::string("1200000"));
  // Each typed text was already in its field's own format, so the fields show them back unchanged.
  QCOMPARE(m.fieldTexts(), typed);
  QVERIFY(boxes.boxes().empty());
  QVERIFY(m.window()->isVisible());
}

// Entries, typed or pasted as a user does, and what the dialog makes of them. Whether a text
// reads as a number at all is the rules' affair (unit/ddx_rules_test.cpp); here stand the refusals
// that depend on the field (its range, its kind of number) and the entries that are taken,
// with what the device then holds. Long and odd entries are pasted: at most the first 31
// characters are read, blanks are spaces and tabs, zero comes only from a text that begins
// with 0, and every entry is checked against what its member holds.
void ConfigDialogTest::entry_data() {
  // A row fills either prompt or the three taken columns, never both, and entry() branches on
  // whether prompt is empty.
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("pasted");
  QTest::addColumn<QString>("prompt");       // empty: taken
  QTest::addColumn<QString>("key");          // taken: the device's entry...
  QTest::addColumn<QString>("deviceValue");  // ...and what it holds
  QTest::addColumn<QString>("shownAfter");   // what the field shows after the write
  const QString positive = "Please enter a positive integer.";
  const QString number = "Please enter a number.";
  const auto refused = [](const char* name, int id, const QString& text, const QString& prompt,
                          bool pasted = false) {
    QTest::newRow(name) << id << text << pasted << prompt << QString() << QString() << QString();
  };
  const auto taken = [](const char* name, int id, const QString& text, const char* key,
                        const char* value, const char* shown, bool pasted = false) {
    QTest::newRow(name) << id << text << pasted << QString() << QString(key) << QString(value)
                        << QString(shown);
  };
  const bool paste = true;

  // Refused: not a number of the field's kind, or beyond what the field takes.
  refused("delay letters", 1002, "abc", positive);
  // The delay takes 10 to 6000 seconds. The device stores milliseconds, so a taken 6000 becomes
  // 6000000.
  refused("delay 9", 1002, "9", "Please enter an integer between 10 and 6000.");
  refused("delay 6001", 1002, "6001", "Please enter an integer between 10 and 6000.");
  refused("delay 0", 1002, "0", "Please enter an integer between 10 and 6000.");
  // Fields of 16-bit milliseconds stop at 65535. The low-battery settle stores milliseconds but
  // shows seconds, so its top is 65535 / 1000 = 65, with the remainder dropped.
  refused("turn-on 65536", 1003, "65536", "Please enter an integer between 0 and 65535.");
  refused("turn-off 70000", 1004, "70000", "Please enter an integer between 0 and 65535.");
  refused("long press 65536", 1006, "65536", "Please enter an integer between 0 and 65535.");
  refused("low batt settle 66", 1007, "66", "Please enter an integer between 0 and 65.");
  // Fields of 32-bit milliseconds shown in seconds top out at 4294967295 / 1000 = 4294967. The
  // on-time, shown in minutes, tops out at 4294967295 / 60000 = 71582.
  refused("beep 4294968", 1009, "4294968", "Please enter an integer between 0 and 4294967.");
  refused("on-time 71583", 1010, "71583", "Please enter an integer between 0 and 71582.");
  refused("min off 4294968", 1011, "4294968", "Please enter an integer between 0 and 4294967.");
  refused("boot 4294968", 1012, "4294968", "Please enter an integer between 0 and 4294967.");
  refused("threshold comma", 1008, "7,5", number);
  // The threshold is stored in tenths of a volt, so 65535 tenths gives the largest value, 6553.5
  // V.
  refused("threshold 6553.6", 1008, "6553.6", "Please enter a number between 0 and 6553.5.");
  refused("threshold negative", 1008, "-0.1", "Please enter a number between 0 and 6553.5.");
  // The first 31 characters are all zeros, so the field reads 0, below the delay's 10.
  refused("9,999 zeros and a 5", 1002, QString(9999, '0') + "5",
          "Please enter an integer between 10 and 6000.", paste);
  // A 1 followed by 30 zeros is 10^30, far above 6553.5.
  refused("a 1 and 9,999 zeros", 1008, "1" + QString(9999, '0'),
          "Please enter a number between 0 and 6553.5.", paste);
  // 1e4 = 10000. Exponents are read, but the range still applies.
  refused("an exponent beyond the range", 1008, "1e4",
          "Please enter a number between 0 and 6553.5.", paste);

  // Taken, in device units.
  taken("delay 10", 1002, "10", "ShutdownDelay", "10000", "10");
  // 6000 s becomes 6000 × 1000 = 6000000 ms.
  taken("delay 6000", 1002, "6000", "ShutdownDelay", "6000000", "6000");
  taken("delay blanks around", 1002, " \t60 ", "ShutdownDelay", "60000", "60",
        paste);  // a typed tab moves on
  taken("delay plus", 1002, "+30", "ShutdownDelay", "30000", "30");
  taken("turn-on 65535", 1003, "65535", "TurnOnSettle", "65535", "65535");
  taken("turn-on leading zeros", 1003, "007", "TurnOnSettle", "7", "7");
  taken("turn-off zero", 1004, "0", "TurnOffSettle", "0", "0");
  taken("low batt settle 65", 1007, "65", "LowBattSettle", "65000", "65");
  taken("threshold 6553.5", 1008, "6553.5", "LowBattLevel", "65535", "6553.5");
  // 7.19 V is 71.9 tenths, cut to 71 and not rounded to 72. The field still shows the number as
  // entered.
  taken("threshold cut to tenths", 1008, "7.19", "LowBattLevel", "71", "7.19");
  // 75e-1 is 7.5, stored as 75 tenths and shown afterwards in the field's format as 7.5.
  taken("threshold exponent", 1008, "75e-1", "LowBattLevel", "75", "7.5");
  taken("threshold zero", 1008, "0", "LowBattLevel", "0", "0");
  taken("beep 4294967", 1009, "4294967", "BeepTime", "4294967000", "4294967");
  taken("on-time minutes", 1010, "15", "OnTimeLimit", "900000", "15");
  // 71582 minutes × 60000 = 4294920000 ms, just under the 32-bit limit.
  taken("on-time 71582", 1010, "71582", "OnTimeLimit", "4294920000", "71582");
  taken("min off zero", 1011, "0", "MinOffTime", "0", "0");
  taken("boot 4294967", 1012, "4294967", "BootTime", "4294967000", "4294967");
  // The 7 and 30 spaces make up the first 31 characters, and trailing blanks are allowed, so the
  // field reads 7.
  taken("a digit and 9,999 blanks", 1003, "7" + QString(9999, ' '), "TurnOnSettle", "7", "7",
        paste);
  // "120" and 40 spaces come to 43 characters, so the x at position 44 is never read.
  taken("letters past the 31st character", 1012, "120" + QString(40, ' ') + "x", "BootTime",
        "120000", "120", paste);
  // "0." and 29 zeros fill the first 31 characters, so the final 1 is cut off and the number is 0.
  taken("a fraction whose digit lies past the 31st", 1008, "0." + QString(9997, '0') + "1",
        "LowBattLevel", "0", "0", paste);
  // The first 31 characters are 6553.5 and 25 zeros, which is still exactly 6553.5.
  taken("the largest threshold and 9,994 zeros", 1008, "6553.5" + QString(9994, '0'),
        "LowBattLevel", "65535", "6553.5", paste);
  taken("tabs around", 1002, "\t60\t", "ShutdownDelay", "60000", "60", paste);
  taken("an exponent that fits", 1008, "6.5535e3", "LowBattLevel", "65535", "6553.5", paste);
  taken("an exponent with a sign", 1008, "7.5E+0", "LowBattLevel", "75", "7.5", paste);
  // 1e-320 is a subnormal double, finite and in range. As tenths it is 0 on the device, while the
  // field shows the parsed value in 15 significant digits.
  taken("a subnormal number", 1008, "1e-320", "LowBattLevel", "0", "9.99988867182683e-321", paste);
  // Taken as 0 although the exponent lies far beyond a double's range.
  taken("zero with a huge exponent", 1008, "0e99999", "LowBattLevel", "0", "0", paste);
}

// A refused entry: its prompt while the progress window stands empty, then the focus on
// the field with its text selected, and nothing sent to the device. A taken one: the
// device holds what the rules make of it, and the field shows it in its own format.
void ConfigDialogTest::entry() {
  QFETCH(int, id);
  QFETCH(QString, text);
  QFETCH(bool, pasted);
  QFETCH(QString, prompt);
  QFETCH(QString, key);
  QFETCH(QString, deviceValue);
  QFETCH(QString, shownAfter);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QLineEdit* edit = m.field(id);
  pasted ? PasteInto(edit, text) : TypeInto(edit, text);
  // Even 10000-character texts stand whole in the field, so the cut to 31 characters happens when
  // the write reads the field.
  QCOMPARE(edit->text(), text);

  int barDuringPrompt = -1;
  bool windowDuringPrompt = false;
  // The hook runs while a box is shown, so it sees the transfer window and its bar at that moment.
  // Only the "delay 9" row saves a screenshot.
  MessageBoxRecorder boxes([&](const ShownBox&) {
    if (QWidget* w = TransferWindow()) {
      windowDuringPrompt = true;
      barDuringPrompt = w->findChild<QProgressBar*>("IDC_PROGRESS")->value();
      if (QTest::currentDataTag() == QLatin1String("delay 9"))
        SaveScreenshot(w, "transfer_window_prompt");
    }
  });
  QVERIFY(m.write());
  if (prompt.isEmpty()) {
    QCOMPARE(boxes.texts(), QStringList());
    // Fifteen frames: begin, firmware query, twelve parameters, end.
    QCOMPARE(m.sim.waitForFrames(15).size(), 15);
    QCOMPARE(QString::fromStdString(m.sim.sim().state().at(key.toStdString())), deviceValue);
    QCOMPARE(edit->text(), shownAfter);
    return;
  }
  QCOMPARE(boxes.texts(), QStringList{prompt});
  const ShownBox& box = boxes.boxes().front();
  QCOMPARE(box.caption, QStringLiteral("ZalConfig"));
  QCOMPARE(box.icon, QMessageBox::Warning);
  QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(windowDuringPrompt);
  // A bar at 0 when the prompt appears shows that validation happens before any parameter is sent.
  QCOMPARE(barDuringPrompt, 0);
  // Once the prompt is dismissed, the transfer window is gone.
  QVERIFY(!TransferWindow());

  QCOMPARE(m.window()->focusWidget(), edit);
  QCOMPARE(edit->selectedText(), text);
  QCOMPARE(edit->text(), text);

  // Nothing went out: the first frames the device ever sees are those of this read.
  QVERIFY(m.read());
  QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
}

void ConfigDialogTest::firstRefusedFieldInExchangeOrder_data() {
  QTest::addColumn<int>("firstId");
  QTest::addColumn<QString>("firstText");
  QTest::addColumn<int>("secondId");
  QTest::addColumn<QString>("secondText");
  QTest::addColumn<QString>("firstPrompt");
  QTest::addColumn<QString>("secondPrompt");
  // The threshold (row 7) is read after the boot time (row 11).
  QTest::newRow("boot before threshold") << 1012 << "x" << 1008 << "y"
                                         << "Please enter a positive integer."
                                         << "Please enter a number.";
  QTest::newRow("delay range before settle type") << 1002 << "5" << 1003 << "z"
                                                  << "Please enter an integer between 10 and 6000."
                                                  << "Please enter a positive integer.";
  // Both entries are out of range: 100 > 65 and 80000 > 71582.
  QTest::newRow("settle range before on-time range")
      << 1007 << "100" << 1010 << "80000"
      << "Please enter an integer between 0 and 65."
      << "Please enter an integer between 0 and 71582.";
}

void ConfigDialogTest::firstRefusedFieldInExchangeOrder() {
  QFETCH(int, firstId);
  QFETCH(QString, firstText);
  QFETCH(int, secondId);
  QFETCH(QString, secondText);
  QFETCH(QString, firstPrompt);
  QFETCH(QString, secondPrompt);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // Typed in the other order, so that the focus does not give the answer away.
  TypeInto(m.field(secondId), secondText);
  TypeInto(m.field(firstId), firstText);
  MessageBoxRecorder boxes;
  QVERIFY(m.write());
  QCOMPARE(boxes.texts(), QStringList{firstPrompt});
  QCOMPARE(m.window()->focusWidget(), m.field(firstId));

  // A valid text for the first field: 120 for the delay (10 to 6000), and 1 for the boot time or
  // the low-battery settle.
  TypeInto(m.field(firstId), firstId == 1002 ? "120" : "1");
  QVERIFY(m.write());
  QCOMPARE(boxes.texts(), (QStringList{firstPrompt, secondPrompt}));
  QCOMPARE(m.window()->focusWidget(), m.field(secondId));
  // Both writes stopped at validation, so the device received no frame at all.
  QCOMPARE(m.sim.frames(), QStringList());
}

void ConfigDialogTest::failedReadChangesNoField() {
  // The long-press read (the fifth parameter) comes back damaged.
  MainDialog m({"--fault", "bad-checksum:7"},
               {{"ShutdownDelay", "60000"}, {"TurnOnSettle", "1500"}, {"BootTime", "100000"}});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  int barAtMessage = -1, barMaximum = -1;
  MessageBoxRecorder boxes([&](const ShownBox&) {
    if (QWidget* w = TransferWindow()) {
      auto* bar = w->findChild<QProgressBar*>("IDC_PROGRESS");
      barAtMessage = bar->value();
      barMaximum = bar->maximum();
      SaveScreenshot(w, "transfer_window_progress");
    }
  });
  // Begin and firmware query take exchanges 1 and 2, so the faulty seventh exchange is the fifth
  // parameter. The read still sends all fifteen frames, as checked below, and shows one box.
  QVERIFY(m.read());
  QCOMPARE(boxes.texts(), QStringList{"Checksum Error"});
  QCOMPARE(boxes.boxes().front().caption, QStringLiteral("ZalConfig"));
  QCOMPARE(boxes.boxes().front().icon, QMessageBox::Warning);
  // The bar had stepped once for each of the four parameters before.
  QCOMPARE(barMaximum, 12);
  // A maximum of 12 means one step for each parameter. The bar at 4 when the box appears is 7 − 3,
  // matching the formula in everyStepIsOnScreenAsItHappens.
  QCOMPARE(barAtMessage, 4);
  QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
  // The fields take nothing from a failed read, even though m_params holds the parameters that
  // arrived.
  QCOMPARE(m.fieldTexts(), kDefaultTexts);
  QCOMPARE(m.field(1001)->text(), QStringLiteral("0"));
  // The parameters that did arrive are in the set all the same.
  QCOMPARE(m.dlg.m_params.m_dwShutdownDelay, 60000u);
}

// What the progress window shows on screen (its painted pixels, not the bar's value) at the
// end of each exchange of a read, while the handler still runs: nothing before the first
// parameter, one twelfth more after each, the whole bar at the end.
void ConfigDialogTest::everyStepIsOnScreenAsItHappens() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // The highlighted share of the bar's width along its middle row, or -1 without a window.
  struct ScreenWatch : IExchangeObserver {
    std::vector<double> shares;
    void OnExchange(const ExchangeRecord&) override {
      QWidget* w = TransferWindow();
      auto* bar = w ? w->findChild<QProgressBar*>("IDC_PROGRESS") : nullptr;
      if (!bar) {
        shares.push_back(-1);
        return;
      }
      const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
      const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
      const QRect r(bar->mapTo(w, QPoint(0, 0)), bar->size());
      // Starting one pixel left of the bar makes a bar with no highlighted pixel give a share of
      // exactly 0.
      int right = r.left() - 1;
      for (int x = r.left(); x <= r.right(); ++x)
        if ((shot.pixel(x, r.center().y()) | 0xff000000u) == highlight) right = x;
      shares.push_back(double(right - r.left() + 1) / r.width());
    }
  } watch;
  // Set only for this read and cleared right after it, so no later exchange reaches watch, which
  // lives on the stack.
  theApp.m_services.link.observer = &watch;
  const bool read = m.read();
  theApp.m_services.link.observer = nullptr;
  QVERIFY(read);
  QCOMPARE(watch.shares.size(), std::size_t(15));
  // Begin and firmware query; parameter k ends with k - 1 steps shown; the end: all twelve.
  for (int exchange = 1; exchange <= 15; ++exchange) {
    // Exchange 3 (first parameter) gives 0 steps, exchange 7 (fifth parameter) gives 4 steps,
    // about 0.33 of the bar, and exchange 15 gives 12.
    const int steps = exchange <= 2 ? 0 : exchange == 15 ? 12 : exchange - 3;
    const double shown = watch.shares[exchange - 1];
    // Zero steps must show exactly nothing. Otherwise 0.06 of the width is allowed, less than one
    // step's 1/12 ≈ 0.083.
    QVERIFY2(steps == 0 ? shown == 0.0 : std::abs(shown - steps / 12.0) < 0.06,
             qPrintable(QStringLiteral("exchange %1: %2 of the bar shown, %3 steps made")
                            .arg(exchange)
                            .arg(shown)
                            .arg(steps)));
  }
}

void ConfigDialogTest::failedWriteKeepsTypedText() {
  MainDialog m({"--fault", "silent:263"});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  TypeInto(m.field(1003), "007");
  TypeInto(m.field(1008), " 7.50");
  MessageBoxRecorder boxes;
  QVERIFY(m.write());
  // After all fifteen frames the fault ends in a Read Error box. The fields keep their typed text,
  // leading zeros and blanks included, where a successful write turns 007 into 7.
  QCOMPARE(boxes.texts(), QStringList{"Read Error"});
  QCOMPARE(m.sim.waitForFrames(15).size(), 15);
  QCOMPARE(m.field(1003)->text(), QStringLiteral("007"));
  QCOMPARE(m.field(1008)->text(), QStringLiteral(" 7.50"));
}

void ConfigDialogTest::firmwareFieldRefreshedOnlyByRead() {
  MainDialog m({"--firmware", "9"});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  TypeInto(m.field(1003), "007");
  QVERIFY(m.write());
  // The session fetched revision 9, but a write shows the fields again without it.
  QCOMPARE(m.dlg.m_params.m_byFirmwareRev, std::uint8_t(9));
  // A write redraws the fields with the firmware field at 0, although m_params holds 9.
  QCOMPARE(m.field(1001)->text(), QStringLiteral("0"));
  QCOMPARE(m.field(1003)->text(), QStringLiteral("7"));
  QVERIFY(m.read());
  QCOMPARE(m.field(1001)->text(), QStringLiteral("9"));
  QCOMPARE(boxes.texts(), QStringList());
}

void ConfigDialogTest::deviceValuesShownTruncatedAndUnchecked() {
  MainDialog m({}, {{"ShutdownDelay", "5000"}, {"OnTimeLimit", "89999"}, {"BeepTime", "120500"}});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  QCOMPARE(boxes.texts(), QStringList());  // shown without complaint
  // 5000 ms is 5 s, below the delay's range of 10 to 6000, yet it is shown without a prompt.
  QCOMPARE(m.field(1002)->text(), QStringLiteral("5"));
  // 89999 ms / 60000 is 1.49999 minutes, cut to 1. Likewise 120500 ms / 1000 is 120.5 s, cut to
  // 120.
  QCOMPARE(m.field(1010)->text(), QStringLiteral("1"));
  QCOMPARE(m.field(1009)->text(), QStringLiteral("120"));

  // Exit refuses the delay and stays open; Esc still closes.
  QTest::keyClick(m.field(1003), Qt::Key_Return);
  // Return here is pressed in the turn-on field, and the refusal moves the focus to the delay
  // field, which holds 5.
  QCOMPARE(boxes.texts(), QStringList{"Please enter an integer between 10 and 6000."});
  QVERIFY(m.window()->isVisible());
  QCOMPARE(m.window()->focusWidget(), m.field(1002));

  TypeInto(m.field(1002), "120");
  QVERIFY(m.write());
  // Thirty frames: the earlier read's fifteen and this write's fifteen.
  QCOMPARE(m.sim.waitForFrames(30).size(), 30);
  const auto state = m.sim.sim().state();
  // The cut texts go back as 120 × 1000 and 1 × 60000, so the 500 ms and the 29999 ms cut from the
  // on-time are lost on the device.
  QCOMPARE(state.at("BeepTime"), std::string("120000"));
  QCOMPARE(state.at("OnTimeLimit"), std::string("60000"));

  QTest::keyClick(m.field(1002), Qt::Key_Escape);
  QVERIFY(!m.window()->isVisible());
  // Esc closes with IDCANCEL and validates nothing.
  QCOMPARE(m.window()->result(), IDCANCEL);
}

void ConfigDialogTest::enterAndEscape_data() {
  QTest::addColumn<QString>("entry");  // typed into the turn-on field first
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("open");  // the dialog stays open
  QTest::addColumn<int>("result");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<int>("frames");  // what the device received
  const QStringList none;
  const QStringList refused{"Please enter a positive integer."};
  QTest::newRow("Enter in a field") << "500"
                                    << "enter-field" << false << IDOK << none << 0;
  QTest::newRow("keypad Enter in a field") << "500"
                                           << "keypad-enter" << false << IDOK << none << 0;
  QTest::newRow("Enter in a field, refused") << "x"
                                             << "enter-field" << true << 0 << refused << 0;
  QTest::newRow("Exit clicked, refused") << "x"
                                         << "click-exit" << true << 0 << refused << 0;
  QTest::newRow("Exit clicked") << "500"
                                << "click-exit" << false << IDOK << none << 0;
  QTest::newRow("Esc, refused entry") << "x"
                                      << "escape" << false << IDCANCEL << none << 0;
  QTest::newRow("close box, refused entry") << "x"
                                            << "close" << false << IDCANCEL << none << 0;
  // A read checks no entry, so even with "x" in a field it sends its fifteen frames and shows no
  // prompt.
  QTest::newRow("Enter on the focused Read button") << "x"
                                                    << "enter-read" << true << 0 << none << 15;
  QTest::newRow("Enter on the focused Exit button") << "500"
                                                    << "enter-exit" << false << IDOK << none << 0;
}

// Closing never writes to the device; Exit and Enter validate first, Esc and the close box
// do not.
void ConfigDialogTest::enterAndEscape() {
  QFETCH(QString, entry);
  QFETCH(QString, action);
  QFETCH(bool, open);
  QFETCH(int, result);
  QFETCH(QStringList, prompts);
  QFETCH(int, frames);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  TypeInto(m.field(1003), entry);
  MessageBoxRecorder boxes;
  if (action == "enter-read") {
    m.button("IDC_READ")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m.button("IDC_READ"), Qt::Key_Return);
  }
  if (action == "enter-exit") {
    m.button("IDOK")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m.button("IDOK"), Qt::Key_Return);
  }
  // Enter is pressed in the short-press field (1005) while the entry went into 1003, so a refusal
  // must bring the focus back to 1003.
  if (action == "enter-field") QTest::keyClick(m.field(1005), Qt::Key_Return);
  if (action == "keypad-enter") QTest::keyClick(m.field(1005), Qt::Key_Enter, Qt::KeypadModifier);
  if (action == "click-exit") QTest::mouseClick(m.button("IDOK"), Qt::LeftButton);
  if (action == "escape") QTest::keyClick(m.field(1005), Qt::Key_Escape);
  // close() sends the same close event that the title bar's close box does.
  if (action == "close") m.window()->close();
  QCOMPARE(boxes.texts(), prompts);
  QCOMPARE(m.window()->isVisible(), open);
  if (!open) QCOMPARE(m.window()->result(), result);
  if (open && !prompts.isEmpty()) QCOMPARE(m.window()->focusWidget(), m.field(1003));
  QCOMPARE(m.sim.waitForFrames(frames).size(), frames);
  // With no frames expected, the recorded list itself must be empty.
  if (frames == 0) QCOMPARE(m.sim.frames(), QStringList());
}

void ConfigDialogTest::inputDuringTransferIsDropped() {
  // The fault on exchange 2 brings up a box early in the read, and the hook below uses that moment
  // to send input.
  MainDialog m({"--fault", "bad-checksum:2"});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  bool tried = false;
  MessageBoxRecorder boxes([&](const ShownBox&) {
    // The flag keeps the hook from acting a second time if another box appears.
    if (tried) return;
    tried = true;
    // The user clicks Read again, presses Enter in a field and Esc while the read runs.
    QTest::mouseClick(m.button("IDC_READ"), Qt::LeftButton);
    QTest::keyClick(m.field(1003), Qt::Key_Return);
    QTest::keyClick(m.field(1003), Qt::Key_Escape);
    // Alt+W is the Write button's mnemonic, from its text "&Write to ZAL".
    QTest::keyClick(m.window()->windowHandle(), Qt::Key_W, Qt::AltModifier);
  });
  QVERIFY(m.read());
  QVERIFY(tried);
  // Only one box appears: the extra Read click, Enter, Esc and Alt+W started nothing and closed
  // nothing.
  QCOMPARE(boxes.texts(), QStringList{"Checksum Error"});
  QVERIFY(m.window()->isVisible());
  // Once the read is over the dialog takes input again.
  QVERIFY(m.read());
  QCOMPARE(m.sim.waitForFrames(30).mid(15), ReadTransferFrames());
  // Thirty frames in all means exactly two reads ran, so the dropped click started none.
  QCOMPARE(m.sim.frames().size(), 30);
}

void ConfigDialogTest::progressWindowStaysOnScreen_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("centre") << "centre";
  QTest::newRow("right edge") << "right";
  QTest::newRow("bottom left corner") << "bottom-left";
}

void ConfigDialogTest::progressWindowStaysOnScreen() {
  QFETCH(QString, where);
  // The faulty exchange brings up a box in mid-read, which is when the hook captures the transfer
  // window's place and title.
  MainDialog m({"--fault", "bad-checksum:2"});
  QVERIFY(QTest::qWaitForWindowExposed(m.window()));
  const QRect work = m.window()->screen()->availableGeometry();
  QRect frame = m.window()->frameGeometry();
  if (where == "centre") frame.moveCenter(work.center());
  // The main window's left edge lands 40 pixels inside the work area's right edge, so most of the
  // window lies off screen.
  if (where == "right") frame.moveLeft(work.right() - 40);
  // The window's top-right corner goes 40 pixels in from the left edge and 40 up from the bottom,
  // so most of the window lies beyond the left and bottom edges.
  if (where == "bottom-left") frame.moveTopRight(QPoint(work.left() + 40, work.bottom() - 40));
  m.window()->move(frame.topLeft());
  // QTRY keeps retrying, because the window manager may apply the move later.
  QTRY_COMPARE(m.window()->frameGeometry().topLeft(), frame.topLeft());
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QRect transfer;
  QString title;
  MessageBoxRecorder boxes([&](const ShownBox&) {
    if (QWidget* w = TransferWindow()) {
      transfer = w->frameGeometry();
      title = w->windowTitle();
      if (where == "centre") SaveScreenshot(w, "transfer_window");
    }
  });
  QVERIFY(m.read());
  QCOMPARE(title, QStringLiteral("ZAL Data Transfer"));
  // Wherever the main window sits, the transfer window lies wholly within the work area.
  QVERIFY(work.contains(transfer));
  if (where == "centre") {
    const QPoint offset = transfer.center() - m.window()->frameGeometry().center();
    // Centred over the main window to within 3 pixels of Manhattan distance.
    QVERIFY2(offset.manhattanLength() <= 3,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
  }
}

void ConfigDialogTest::aboutFromContextMenu_data() {
  QTest::addColumn<QString>("open");
  QTest::addColumn<QString>("closeWith");
  QTest::newRow("Shift+F10, OK") << "shift-f10"
                                 << "ok";
  QTest::newRow("right button, Enter") << "right-button"
                                       << "enter";
  QTest::newRow("Menu key on a button, Esc") << "menu-key"
                                             << "escape";
  QTest::newRow("Shift+F10, close box") << "shift-f10"
                                        << "close";
}

void ConfigDialogTest::aboutFromContextMenu() {
  QFETCH(QString, open);
  QFETCH(QString, closeWith);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QStringList entries;
  bool aboutShown = false, mainBlockedMeanwhile = false;
  QString aboutTitle, version;
  // The menu's handler is registered before the event that opens the menu. The box's handler is
  // registered from inside it, before the A key that chooses About.
  WhenReady([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
            [&] {
              auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              for (QAction* a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
              WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; },
                        [&] {
                          CAboutBox* about = ActiveModal<CAboutBox>();
                          aboutShown = true;
                          aboutTitle = W(about)->windowTitle();
                          version = W(about)->findChild<QLabel*>("IDC_STATIC_VERSION")->text();
                          SaveScreenshot(W(about), "about_box");
                          // The main dialog takes no input while the box is up.
                          QTest::keyClick(m.window()->windowHandle(), Qt::Key_Escape);
                          mainBlockedMeanwhile = m.window()->isVisible();
                          if (closeWith == "ok")
                            QTest::mouseClick(W(about)->findChild<QPushButton*>("IDOK"),
                                              Qt::LeftButton);
                          if (closeWith == "enter") QTest::keyClick(W(about), Qt::Key_Return);
                          if (closeWith == "escape") QTest::keyClick(W(about), Qt::Key_Escape);
                          if (closeWith == "close") W(about)->close();
                        });
              QTest::keyClick(menu, Qt::Key_A);  // the mnemonic of "&About ZalConfig..."
            });
  if (open == "shift-f10") QTest::keyClick(m.field(1002), Qt::Key_F10, Qt::ShiftModifier);
  if (open == "right-button") {
    // The context event goes to a label, a point outside every field.
    QWidget* label = m.window()->findChild<QWidget*>("IDC_STATIC_SHORT_PRESS");
    QContextMenuEvent event(QContextMenuEvent::Mouse, label->rect().center(),
                            label->mapToGlobal(label->rect().center()));
    QApplication::sendEvent(label, &event);
  }
  if (open == "menu-key") {
    m.button("IDC_READ")->setFocus();
    // A keyboard-reason context event on the focused Read button stands for the Menu key.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            m.button("IDC_READ")->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(m.button("IDC_READ"), &event);
  }
  // The first wait covers the menu and the box appearing. The second covers the box closing by
  // each row's way of closing.
  QTRY_VERIFY_WITH_TIMEOUT(aboutShown, kWait);
  QTRY_VERIFY_WITH_TIMEOUT(!ActiveModal<CAboutBox>(), kWait);
  // Only the last two entries are checked: a separator, then About.
  QCOMPARE(entries.mid(entries.size() - 2), (QStringList{"-", "&About ZalConfig..."}));
  QCOMPARE(aboutTitle, QStringLiteral("About ZalConfig"));
  QCOMPARE(version, QStringLiteral("ZalConfig Version 1.0"));
  QVERIFY(mainBlockedMeanwhile);
  QVERIFY(m.window()->isVisible());
}

void ConfigDialogTest::contextMenuCloseCancels() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // This entry would be refused on Exit. Closing from the menu shows no prompt and returns
  // IDCANCEL.
  TypeInto(m.field(1003), "not a number");
  MessageBoxRecorder boxes;
  WhenReady([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
            [] {
              QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);  // "&Close"
            });
  QTest::keyClick(m.field(1002), Qt::Key_F10, Qt::ShiftModifier);
  QTRY_VERIFY_WITH_TIMEOUT(!m.window()->isVisible(), kWait);
  QCOMPARE(m.window()->result(), IDCANCEL);
  QCOMPARE(boxes.texts(), QStringList());
}

void ConfigDialogTest::comSetupChoosesNextTransfersPort_data() {
  QTest::addColumn<QString>("closeWith");
  QTest::addColumn<int>("portAfter");
  // m_nPort counts from 0: COM3 is 2, and COM4, one Down press further, is 3.
  QTest::newRow("OK") << "ok" << 3;
  QTest::newRow("Enter in the list") << "enter" << 3;
  QTest::newRow("Cancel") << "cancel" << 2;
  QTest::newRow("Esc") << "escape" << 2;
  QTest::newRow("close box") << "close" << 2;
}

void ConfigDialogTest::comSetupChoosesNextTransfersPort() {
  QFETCH(QString, closeWith);
  QFETCH(int, portAfter);
  MainDialog m;  // its device is on COM3
  SimDevice com4(m.app, "COM4");
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QString shownAtOpen, focusAtOpen;
  bool handled = false;
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
              auto* combo = W(setup)->findChild<QComboBox*>("IDC_COM_PORT");
              shownAtOpen = combo->currentText();
              (void)QTest::qWaitFor([&] {
                return QApplication::focusWidget() &&
                       QApplication::focusWidget()->window() == W(setup);
              });
              focusAtOpen = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QString();
              SaveScreenshot(W(setup), "com_setup");
              // The main dialog takes no input meanwhile: a click on its Read button does nothing.
              QPushButton* readButton = m.button("IDC_READ");
              // Clicks the centre of the main window's Read button. Whether it reached anything is
              // checked after setup closes, by the empty frame lists.
              QTest::mouseClick(m.window()->windowHandle(), Qt::LeftButton, {},
                                readButton->mapTo(m.window(), readButton->rect().center()));
              combo->setFocus();
              QTest::keyClick(combo, Qt::Key_Down);  // COM4
              if (closeWith == "ok")
                QTest::mouseClick(W(setup)->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
              if (closeWith == "enter") QTest::keyClick(combo, Qt::Key_Return);
              if (closeWith == "cancel")
                QTest::mouseClick(W(setup)->findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
              if (closeWith == "escape") QTest::keyClick(combo, Qt::Key_Escape);
              if (closeWith == "close") W(setup)->close();
              handled = true;
            });
  QVERIFY(m.pressMnemonic(Qt::Key_S, "IDC_COM_SETUP"));
  QVERIFY(handled);
  QCOMPARE(shownAtOpen, QStringLiteral("COM3"));
  QCOMPARE(focusAtOpen, QStringLiteral("IDOK"));
  // OK and Enter keep COM4 (3). Cancel, Esc and the close box leave COM3 (2).
  QCOMPARE(theApp.m_portSetting.m_nPort, portAfter);
  // Choosing sends nothing; the next transfer goes to the port chosen.
  QCOMPARE(m.sim.frames(), QStringList());
  QCOMPARE(com4.frames(), QStringList());
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QVERIFY(m.read());
  SimDevice& used = portAfter == 3 ? com4 : m.sim;
  SimDevice& unused = portAfter == 3 ? m.sim : com4;
  QCOMPARE(used.waitForFrames(15), ReadTransferFrames());
  QCOMPARE(unused.frames(), QStringList());
  // The next transfer's parameters carry the port it used.
  QCOMPARE(m.dlg.m_params.m_nPort, portAfter);
}

void ConfigDialogTest::helpKey_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<bool>("manual");
  QTest::addColumn<QString>("topic");
  QTest::addColumn<QString>("heading");
  QTest::newRow("main dialog") << "main" << true << "131174"
                               << "The main window";
  QTest::newRow("Communication Setup") << "setup" << true << "131201"
                                       << "Communication Setup";
  QTest::newRow("main dialog, no manual") << "main" << false << ""
                                          << "";
  QTest::newRow("Communication Setup, no manual") << "setup" << false << ""
                                                  << "";
}

void ConfigDialogTest::helpKey() {
  QFETCH(QString, where);
  QFETCH(bool, manual);
  QFETCH(QString, topic);
  QFETCH(QString, heading);
  // An empty temporary directory, so an executable path inside it has no manual beside it.
  QTemporaryDir elsewhere;  // an executable with no manual beside it
  MainDialog m;
  theApp.SetExecutable(manual ? AppFixture::DefaultExePath().toStdString()
                              : elsewhere.filePath("ZalConfig").toStdString());
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  if (where == "main") {
    QTest::keyClick(m.field(1004), Qt::Key_F1);
  } else {
    bool pressed = false;
    int scrolledFrom = -1, scrolledTo = -1;
    WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
              [&] {
                CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
                QTest::keyClick(W(setup)->findChild<QWidget*>("IDC_COM_PORT"), Qt::Key_F1);
                pressed = true;
                // The help window takes input while Communication Setup is up.
                if (QTextBrowser* help = AfxGetHelpWindow();
                    help && QTest::qWaitForWindowExposed(help)) {
                  // PageDown moving the scroll bar shows that the help window takes keys while
                  // Communication Setup is up.
                  scrolledFrom = help->verticalScrollBar()->value();
                  QTest::keyClick(help->window()->windowHandle(), Qt::Key_PageDown);
                  scrolledTo = help->verticalScrollBar()->value();
                }
                W(setup)->close();
              });
    QVERIFY(m.pressMnemonic(Qt::Key_S, "IDC_COM_SETUP"));
    QVERIFY(pressed);
    // Without a manual no help window opens, so no scrolling is expected.
    if (manual)
      QVERIFY2(scrolledTo > scrolledFrom,
               qPrintable(QStringLiteral("%1 -> %2").arg(scrolledFrom).arg(scrolledTo)));
  }
  QTextBrowser* help = AfxGetHelpWindow();
  if (!manual) {
    // A missing manual gives one box saying help could not be launched, and no help window.
    QCOMPARE(boxes.texts(), QStringList{"Failed to launch help."});
    QCOMPARE(boxes.boxes().front().caption, QStringLiteral("ZalConfig"));
    QVERIFY(!help);
    return;
  }
  QCOMPARE(boxes.texts(), QStringList());
  QVERIFY(help);
  QVERIFY(help->isVisible());
  // Each dialog opens its own topic, named by the URL fragment.
  QCOMPARE(help->source().fragment(), topic);
  QCOMPARE(help->source().fileName(), QStringLiteral("ZalConfig.html"));
  QCOMPARE(help->window()->windowTitle(), QStringLiteral("ZalConfig Help"));
  QCOMPARE(help->accessibleName(), QStringLiteral("ZalConfig Help"));
  if (where == "main") {
    // The topic's heading stands at the top of the view.
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // The heading must sit in the text row at y 10 or at y 30 of the view.
    QTRY_VERIFY(help->cursorForPosition(QPoint(10, 10)).block().text().contains(heading) ||
                help->cursorForPosition(QPoint(10, 30)).block().text().contains(heading));
    SaveScreenshot(help->window(), "help_window");
  }
}

QTEST_MAIN(ConfigDialogTest)
#include "config_dialog_test.moc"
