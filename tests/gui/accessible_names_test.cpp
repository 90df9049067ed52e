// A number field's accessible description, as Qt's accessibility interface gives it: built
// from the unit label beside the field and the range it accepts. The tree as a screen
// reader reads it is accessibility_tree_test.py's.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "gui_support.h"
#include "ui/accessible_names.h"

using namespace zal;
using namespace zal::test;

class AccessibleNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void fieldDescription_data();
  void fieldDescription();
};

void AccessibleNamesTest::cleanup() { CheckNothingLeftOver(); }

void AccessibleNamesTest::fieldDescription_data() {
  QTest::addColumn<QString>("unit");  // the unit label's text; empty: the field has none
  QTest::addColumn<double>("minVal");
  QTest::addColumn<double>("maxVal");
  QTest::addColumn<QString>("description");
  QTest::newRow("seconds") << "[s]" << 10.0 << 6000.0 << "seconds, 10 to 6000";
  QTest::newRow("milliseconds") << "[ms]" << 0.0 << 65535.0 << "milliseconds, 0 to 65535";
  QTest::newRow("minutes") << "[min]" << 0.0 << 71582.0 << "minutes, 0 to 71582";
  QTest::newRow("volts, a fraction") << "[V]" << 0.0 << 6553.5 << "volts, 0 to 6553.5";
  QTest::newRow("a 32-bit bound") << "[s]" << 0.0 << 4294967.0 << "seconds, 0 to 4294967";
  QTest::newRow("a unit it has no words for") << "[Hz]" << 1.0 << 50.0 << "1 to 50";
  QTest::newRow("no unit label") << "" << 0.0 << 255.0 << "0 to 255";
}

void AccessibleNamesTest::fieldDescription() {
  QFETCH(QString, unit);
  QFETCH(double, minVal);
  QFETCH(double, maxVal);
  QFETCH(QString, description);
  QWidget dialog;
  auto* field = new QLineEdit(&dialog);
  field->setObjectName("IDC_1099");
  if (!unit.isEmpty()) (new QLabel(unit, &dialog))->setObjectName("IDC_STATIC_1099_UNIT");
  // A unit label of another field is not this one's.
  (new QLabel("[min]", &dialog))->setObjectName("IDC_STATIC_1098_UNIT");

  DescribeField(&dialog, 1099, minVal, maxVal);
  QCOMPARE(field->accessibleDescription(), description);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
  QVERIFY(iface);
  QCOMPARE(iface->text(QAccessible::Description), description);
}

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
