// What a screen reader hears of the main dialog's number fields besides their labels: the
// unit beside each field in words and the range it takes, as Qt's accessibility interface
// gives it. The unit comes from the dialog's field table, so a row with the wrong unit
// shows here against the unit label drawn beside the field. The tree as a screen reader
// reads it is accessibility_tree_test.py's.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "dialogs/config_fields.h"
#include "dialogs/display_units.h"
#include "gui_support.h"

using namespace zal;
using namespace zal::test;

class AccessibleNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void fieldDescription_data();
  void fieldDescription();
  void fieldName_data();
  void fieldName();
};

void AccessibleNamesTest::cleanup() { CheckNothingLeftOver(); }

void AccessibleNamesTest::fieldDescription_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("description");
  QTest::newRow("delay, its validated range") << 1002 << "seconds, 10 to 6000";
  QTest::newRow("turn-on, 16-bit ms") << 1003 << "milliseconds, 0 to 65535";
  QTest::newRow("turn-off, 16-bit ms") << 1004 << "milliseconds, 0 to 65535";
  QTest::newRow("short press") << 1005 << "milliseconds, 0 to 65535";
  QTest::newRow("long press") << 1006 << "milliseconds, 0 to 65535";
  QTest::newRow("low battery settle, 16-bit ms in s") << 1007 << "seconds, 0 to 65";
  QTest::newRow("threshold, tenths in volts") << 1008 << "volts, 0 to 6553.5";
  QTest::newRow("beep, 32-bit ms in s") << 1009 << "seconds, 0 to 4294967";
  QTest::newRow("on-time, 32-bit ms in min") << 1010 << "minutes, 0 to 71582";
  QTest::newRow("min off time") << 1011 << "seconds, 0 to 4294967";
  QTest::newRow("boot time") << 1012 << "seconds, 0 to 4294967";
}

void AccessibleNamesTest::fieldDescription() {
  QFETCH(int, id);
  QFETCH(QString, description);
  MainDialog m;
  QLineEdit* field = m.field(id);
  QVERIFY(field);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
  QVERIFY(iface);
  QCOMPARE(iface->text(QAccessible::Description), description);

  // The words are those of the unit drawn beside the field.
  const auto row = std::find_if(kConfigFields.begin(), kConfigFields.end(),
                                [&](const ConfigField& f) { return f.nIDC == id; });
  QVERIFY(row != kConfigFields.end());
  const auto* unit =
      m.window()->findChild<QLabel*>(field->objectName().replace("IDC_", "IDC_STATIC_") + "_UNIT");
  QVERIFY(unit);
  QCOMPARE(unit->text().toStdString(), UnitLabel(row->Unit()));
}

void AccessibleNamesTest::fieldName_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("name");
  QTest::newRow("a label that fits: the label")
      << 1002 << "Delay between shut-down command and power-off";
  QTest::newRow("ms on a field of minutes: not said") << 1010 << "Limited on-time";
}

// The name the field itself carries (Windows' screen readers say it; AT-SPI's announce the
// label that the field is labelled by, and the description that says minutes).
void AccessibleNamesTest::fieldName() {
  QFETCH(int, id);
  QFETCH(QString, name);
  MainDialog m;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m.field(id));
  QVERIFY(iface);
  QCOMPARE(iface->text(QAccessible::Name), name);
}

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
