// The main dialog's fields full of nonsense, pasted as a user pastes it: ten thousand
// characters, control characters, other scripts' digits and signs, exponents, thousands of
// digits. By the rules of ui/ddx_rules.h (at most the first 31 characters are read, blanks
// are spaces and tabs, zero only from a text that begins with 0, every entry checked
// against what its member holds) each is refused with its prompt and nothing is sent, or it
// is taken, and the device holds exactly what the rules make of it.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "gui_support.h"

using namespace zal;
using namespace zal::test;

namespace {

const QString kPositive = QStringLiteral("Please enter a positive integer.");
const QString kNumber = QStringLiteral("Please enter a number.");

// Replaces the field's text with `text` through the clipboard, as a paste does.
void PasteInto(QLineEdit* edit, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class FieldInputDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void pasted_data();
  void pasted();
};

void FieldInputDialogTest::cleanup() {
  CheckNothingLeftOver();
}

void FieldInputDialogTest::pasted_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("prompt");      // empty: taken
  QTest::addColumn<QString>("key");         // taken: the device's entry...
  QTest::addColumn<QString>("deviceValue"); // ...and what it holds
  QTest::addColumn<QString>("shownAfter");  // what the field shows after the write
  const auto refused = [](const char* name, int id, const QString& text, const QString& prompt) {
    QTest::newRow(name) << id << text << prompt << QString() << QString() << QString();
  };
  const auto taken = [](const char* name, int id, const QString& text, const char* key, const char* value,
                        const char* shown) {
    QTest::newRow(name) << id << text << QString() << QString(key) << QString(value) << QString(shown);
  };

  // Long entries: only the first 31 characters are read.
  refused("10,000 digits", 1003, QString(10000, '1'), kPositive);
  taken("a digit and 9,999 blanks", 1003, "7" + QString(9999, ' '), "TurnOnSettle", "7", "7");
  refused("9,999 zeros and a 5", 1002, QString(9999, '0') + "5",
          QStringLiteral("Please enter an integer between 10 and 6000."));
  taken("letters past the 31st character", 1012, "120" + QString(40, ' ') + "x", "BootTime", "120000", "120");
  refused("10,000 letters", 1008, QString(10000, 'x'), kNumber);
  refused("a 1 and 9,999 zeros", 1008, "1" + QString(9999, '0'),
          QStringLiteral("Please enter a number between 0 and 6553.5."));
  taken("a fraction whose digit lies past the 31st", 1008, "0." + QString(9997, '0') + "1", "LowBattLevel", "0",
        "0");
  taken("the largest threshold and 9,994 zeros", 1008, "6553.5" + QString(9994, '0'), "LowBattLevel", "65535",
        "6553.5");

  // Control characters: only tabs count as blanks.
  taken("tabs around", 1002, "\t60\t", "ShutdownDelay", "60000", "60");
  refused("a NUL inside", 1002, QString("6") + QChar(0) + "0", kPositive);
  refused("a line feed after", 1003, "60\n", kPositive);
  refused("a carriage return before", 1004, "\r60", kPositive);
  refused("an escape sequence", 1009, "\x1b[2J", kPositive);

  // Other scripts: no digit, sign, blank or decimal point but the ASCII ones.
  refused("fullwidth digits", 1002, QString::fromUtf8("\uff16\uff10"), kPositive);
  refused("Arabic-Indic digits", 1005, QString::fromUtf8("\u0666\u0660"), kPositive);
  refused("a no-break space before", 1003, QString::fromUtf8("\u00a060"), kPositive);
  refused("a minus sign", 1004, QString::fromUtf8("\u22125"), kPositive);
  refused("an Arabic decimal separator", 1008, QString::fromUtf8("7\u066b5"), kNumber);
  refused("an emoji", 1010, QString::fromUtf8("\U0001F600"), kPositive);

  // Exponents: the threshold takes them, the integer fields do not.
  refused("an exponent in an integer field", 1003, "1e3", kPositive);
  taken("an exponent that fits", 1008, "6.5535e3", "LowBattLevel", "65535", "6553.5");
  taken("an exponent with a sign", 1008, "7.5E+0", "LowBattLevel", "75", "7.5");
  refused("an exponent beyond the range", 1008, "1e4", QStringLiteral("Please enter a number between 0 and 6553.5."));
  refused("an exponent too small for a double", 1008, "1e-400", kNumber);
  taken("a subnormal number", 1008, "1e-320", "LowBattLevel", "0", "9.99988867182683e-321");
  taken("zero with a huge exponent", 1008, "0e99999", "LowBattLevel", "0", "0");
}

void FieldInputDialogTest::pasted() {
  QFETCH(int, id);
  QFETCH(QString, text);
  QFETCH(QString, prompt);
  QFETCH(QString, key);
  QFETCH(QString, deviceValue);
  QFETCH(QString, shownAfter);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(&m.dlg));
  QLineEdit* edit = m.field(id);
  PasteInto(edit, text);
  QCOMPARE(edit->text(), text);

  MessageBoxRecorder boxes;
  QVERIFY(m.write());
  if (!prompt.isEmpty()) {
    QCOMPARE(boxes.texts(), QStringList{prompt});
    QCOMPARE(m.dlg.focusWidget(), edit);
    QCOMPARE(edit->text(), text);
    QCOMPARE(m.sim.frames(), QStringList());
    return;
  }
  QCOMPARE(boxes.texts(), QStringList());
  QCOMPARE(m.sim.waitForFrames(15).size(), 15);
  QCOMPARE(QString::fromStdString(m.sim.sim().state().at(key.toStdString())), deviceValue);
  QCOMPARE(edit->text(), shownAfter);
}

QTEST_MAIN(FieldInputDialogTest)
#include "field_input_dialog_test.moc"
