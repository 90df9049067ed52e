// The fault matrix through the program's main dialog: the message boxes of each row's
// transfer, the fields afterwards, the frames the device received and what it holds.
// Rows whose faults are not about time run on the short time-outs of the dialog tests.
#include <QLineEdit>
#include <QTest>

#include "fault_matrix.h"
#include "gui_support.h"
#include "link/transact.h"

using namespace zal;
using namespace zal::test;

namespace {

// A read of kDeviceState, as the fields show it.
const QStringList kDeviceTexts = {"90",   "1500", "12000", "800", "5000", "15",
                                  "11.5", "20",   "30",    "7",   "180"};
// kWritten as a user types it, with blanks and zeros that a successful write tidies away.
const QStringList kTypedTexts = {" 60",  "500", "2000", "250", "3000", "20",
                                 "7.20", "30",  "20",   "008", "300"};
const QStringList kWrittenTexts = {"60",  "500", "2000", "250", "3000", "20",
                                   "7.2", "30",  "20",   "8",   "300"};

QStringList Texts(const std::vector<std::string>& list) {
  QStringList texts;
  for (const std::string& s : list) texts << QString::fromStdString(s);
  return texts;
}

QStringList FieldsAfter(const FaultRow& row) {
  const bool refreshed = row.fields == Fields::Refreshed;
  if (row.transfer == Transfer::Read) return refreshed ? kDeviceTexts : kDefaultTexts;
  return refreshed ? kWrittenTexts : kTypedTexts;
}

}  // namespace

class FaultMatrixDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void row_data();
  void row();
};

void FaultMatrixDialogTest::cleanup() { CheckNothingLeftOver(); }

void FaultMatrixDialogTest::row_data() {
  QTest::addColumn<int>("index");
  for (std::size_t i = 0; i < kFaultMatrix.size(); ++i)
    QTest::newRow(kFaultMatrix[i].name) << int(i);
}

void FaultMatrixDialogTest::row() {
  QFETCH(int, index);
  const FaultRow& row = kFaultMatrix[std::size_t(index)];
  MainDialog m(SimArgs(row), kDeviceState);
  // Through the device's link, so that it is found again after a hang-up.
  m.app.writePorts({{"COM3", QString::fromStdString(m.sim.sim().linkPath())}});
  if (DependsOnTime(row)) theApp.m_services.link.timeouts = PortTimeouts{};
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  int framesBefore = 0;
  if (row.transfer == Transfer::Write) {
    // A user reads first, so that the value the dialog does not show goes back as it was.
    MessageBoxRecorder whileReading;
    QVERIFY(m.read());
    QCOMPARE(m.fieldTexts(), kDeviceTexts);
    framesBefore = 15;
    for (int i = 0; i < kRowIds.size(); ++i) TypeInto(m.field(kRowIds[i]), kTypedTexts[i]);
  }

  MessageBoxRecorder boxes;
  QVERIFY(row.transfer == Transfer::Read ? m.read() : m.write());
  QCOMPARE(boxes.texts(), Texts(row.boxes));
  QCOMPARE(m.fieldTexts(), FieldsAfter(row));
  QCOMPARE(m.field(1001)->text(), QString::fromLatin1(row.firmwareShown));
  // Every transfer makes all fifteen exchanges, whatever fails.
  QCOMPARE(m.sim.waitForFrames(framesBefore + 15).size(), framesBefore + 15);
  QCOMPARE(ParametersOf(m.sim.sim().state()), DeviceAfter(row));
}

QTEST_MAIN(FaultMatrixDialogTest)
#include "fault_matrix_dialog_test.moc"
