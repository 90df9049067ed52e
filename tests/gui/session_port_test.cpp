// The program's read and write keep their port from the session's begin to its end: after
// every exchange of the session another opener of the device is refused as busy, the device
// receives exactly the session's frames, and once the transfer has ended the port is free.
#include <QTest>

#include "gui_support.h"
#include "link/transact.h"
#include "platform/serial/serial_port_posix.h"

using namespace zal;
using namespace zal::test;

namespace {

// After each exchange, while the transfer goes on: can another program open the device?
class SecondOpener : public IExchangeObserver {
 public:
  explicit SecondOpener(std::string device) : device_(std::move(device)) {}
  void OnExchange(const ExchangeRecord&) override { results.push_back(TryOpen()); }
  OpenFailure TryOpen() const {
    TermiosSerialPort other([this](const std::string&) { return std::optional(device_); });
    if (!other.Open("COM3")) return other.LastOpenError().failure;
    other.Close(false);
    return OpenFailure::None;
  }
  std::vector<OpenFailure> results;

 private:
  std::string device_;
};

}  // namespace

class SessionPortTest : public QObject {
  Q_OBJECT
 private slots:
  void transferHoldsThePortForTheWholeSession_data();
  void transferHoldsThePortForTheWholeSession();
};

void SessionPortTest::transferHoldsThePortForTheWholeSession_data() {
  QTest::addColumn<bool>("write");
  QTest::newRow("read") << false;
  QTest::newRow("write") << true;
}

void SessionPortTest::transferHoldsThePortForTheWholeSession() {
  QFETCH(bool, write);
  MainDialog m;
  SecondOpener opener(m.sim.device().toStdString());
  QCOMPARE(opener.TryOpen(), OpenFailure::None);  // free before the transfer
  theApp.m_services.link.observer = &opener;
  MessageBoxRecorder boxes;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  const bool returned = write ? m.write() : m.read();
  theApp.m_services.link.observer = nullptr;
  QVERIFY(returned);
  QCOMPARE(boxes.texts(), QStringList());

  const std::vector<OpenFailure> busy(15, OpenFailure::Busy);
  QCOMPARE(opener.results, busy);
  QCOMPARE(opener.TryOpen(), OpenFailure::None);  // given back at the session's end
  const QStringList frames = m.sim.waitForFrames(15);
  QCOMPARE(frames.size(), 15);
  QCOMPARE(frames.first(), BeginFrame());
  QCOMPARE(frames.at(1), FirmwareQueryFrame());
  QCOMPARE(frames.last(), EndFrame());
  if (!write) QCOMPARE(frames, ReadTransferFrames());
  CheckNothingLeftOver();
}

QTEST_MAIN(SessionPortTest)
#include "session_port_test.moc"
