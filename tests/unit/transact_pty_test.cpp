// The serial transaction against a real pseudo-terminal peer.
#include <gtest/gtest.h>

#include <ostream>

#include <signal.h>
#include <sys/time.h>

#include "link/frame.h"
#include "link/transact.h"
#include "platform/serial/serial_port_posix.h"
#include "support/pty_peer.h"
#include "support/scripted_port.h"
#include "support/hex.h"

namespace zal {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using test::HangUp;
using test::Pause;
using test::Step;

// The device link's time-outs, made shorter so that failures take half a second rather
// than seconds; a peer that answers at all is still well within them on a loaded machine.
PortTimeouts ShortTimeouts() {
  // Reading n bytes may wait readConstant plus readPerByte times n, the reckoning the full-time
  // test below relies on. Here the two-byte command field waits at most 500 + 2 × 5 = 510 ms, and
  // a gap between bytes longer than the 500 ms interval ends a read.
  PortTimeouts t;
  t.readInterval = 500ms;
  t.readPerByte = 5ms;
  t.readConstant = 500ms;
  t.writePerByte = 5ms;
  t.writeConstant = 500ms;
  return t;
}

// A link whose every port is the peer's pseudo-terminal, with short time-outs.
LinkContext PtyLink(const test::PtyPeer& peer, IMessageSink* sink,
                    IExchangeObserver* observer = nullptr) {
  // Each call of makePort builds a fresh termios port whose name lookup ignores the name it is
  // given and returns the peer's slave path. So whatever port index Transact is called with, it
  // opens the pseudo-terminal; the path is held by value in both lambdas.
  LinkContext link;
  const std::string device = peer.slavePath();
  link.makePort = [device] {
    return std::make_unique<TermiosSerialPort>([device](const std::string&) { return device; });
  };
  link.messages = sink;
  link.observer = observer;
  link.timeouts = ShortTimeouts();
  return link;
}

// Keeps only how the last read of the latest exchange ended; it starts at Complete, so any other
// value was reported by an exchange.
struct Observed : IExchangeObserver {
  ReadEnd lastEnd = ReadEnd::Complete;
  void OnExchange(const ExchangeRecord& r) override { lastEnd = r.lastReadEnd; }
};

// One exchange against the peer: the command code and request length passed to Transact, and the
// steps the peer answers with. Then what Transact must return, show, leave in the buffer and have
// sent. reopens is cleared where the peer hangs up, which skips the check that the device was
// released.
struct PtyCase {
  const char* name;
  std::uint16_t code;
  std::uint8_t length;
  std::vector<Step> answer;
  bool result;
  std::vector<std::string> messages;
  Bytes bufferAfter;    // 10 bytes; the caller's own were 0xAA from the request length on
  const char* request;  // what the peer received: the request length's bytes were 0x01
  bool reopens = true;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const PtyCase& c, std::ostream* os) { *os << c.name; }

// Filler for the caller's bytes past the request length; finding it unchanged afterwards shows
// Transact wrote no further than the answer's payload reached.
constexpr std::uint8_t A = 0xAA;

class TransactPty : public testing::TestWithParam<PtyCase> {};

TEST_P(TransactPty, ResultMessageAndBuffer) {
  const PtyCase& c = GetParam();
  test::PtyPeer peer;
  test::RecordingSink sink;
  Observed observer;
  LinkContext link = PtyLink(peer, &sink, &observer);

  // The request's own bytes are 0x01 and the rest 0xAA. So the frame sent for code 4 and length 2
  // is 04 00 02 01 01, then checksum 04+00+02+01+01 = 08, the low byte of the sum.
  Bytes buffer(10, A);
  std::fill_n(buffer.begin(), c.length, 0x01);
  // The peer's answer is arranged before Transact writes anything.
  peer.Answer(c.answer);
  // Port index 0 is passed, but PtyLink's port opens the slave path whatever name that index maps
  // to.
  EXPECT_EQ(Transact(link, 0, c.code, c.length, buffer.data()), c.result);
  EXPECT_EQ(sink.shown, c.messages);
  EXPECT_EQ(buffer, c.bufferAfter);
  EXPECT_EQ(test::HexBytes(peer.Request()), c.request);

  // A second port opens the slave path by name directly (its own name lookup yields nothing) and
  // is expected to succeed, showing Transact let the device go; the hang-up case skips this.
  if (c.reopens) {
    TermiosSerialPort again([](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(again.OpenDevice(peer.slavePath())) << "the port was released";
    again.Close(false);
  }
}

// Checksums are the low byte of the sum of every byte before them: 04+00+02+60+EA = 0x150 gives
// 50, so 51 is a checksum error. The command field is not compared (07 … 53 passes), and a length
// up to 8 is taken even past the request's (04 00 08 … 30 fills eight bytes). Length 9 fails as a
// checksum error though its sum 3A matches, and it zeroes the request's bytes. Bytes up to the
// request length are zeroed before reading, so a short answer leaves zeros after what arrived.
// Pauses of 250 ms stay under the 500 ms interval.
INSTANTIATE_TEST_SUITE_P(
    Peer, TransactPty,
    testing::Values(PtyCase{"GoodAnswer",
                            4,
                            2,
                            {Bytes{0x04, 0x00, 0x02, 0x60, 0xEA, 0x50}},
                            true,
                            {},
                            {0x60, 0xEA, A, A, A, A, A, A, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"NoAnswer",
                            2,
                            4,
                            {},
                            false,
                            {"Read Error"},
                            {0, 0, 0, 0, A, A, A, A, A, A},
                            "02 00 04 01 01 01 01 0A"},
                    PtyCase{"CutShortInsideThePayload",
                            2,
                            4,
                            {Bytes{0x02, 0x00, 0x04, 0x60, 0xEA}},
                            false,
                            {"Read Error"},
                            {0x60, 0xEA, 0, 0, A, A, A, A, A, A},
                            "02 00 04 01 01 01 01 0A"},
                    PtyCase{"ChecksumByteMissing",
                            2,
                            4,
                            {Bytes{0x02, 0x00, 0x04, 1, 2, 3, 4}},
                            false,
                            {"Read Error"},
                            {1, 2, 3, 4, A, A, A, A, A, A},
                            "02 00 04 01 01 01 01 0A"},
                    PtyCase{"WrongChecksum",
                            4,
                            2,
                            {Bytes{0x04, 0x00, 0x02, 0x60, 0xEA, 0x51}},
                            false,
                            {"Checksum Error"},
                            {0x60, 0xEA, A, A, A, A, A, A, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"LengthEightAfterARequestOfTwo",
                            4,
                            2,
                            {Bytes{0x04, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8, 0x30}},
                            true,
                            {},
                            {1, 2, 3, 4, 5, 6, 7, 8, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"LengthNine",
                            4,
                            2,
                            {Bytes{0x04, 0x00, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x3A}},
                            false,
                            {"Checksum Error"},
                            {0, 0, A, A, A, A, A, A, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"OtherCommandFieldWithMatchingSum",
                            4,
                            2,
                            {Bytes{0x07, 0x00, 0x02, 0x60, 0xEA, 0x53}},
                            true,
                            {},
                            {0x60, 0xEA, A, A, A, A, A, A, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"SlowButWithinTheInterval",
                            4,
                            2,
                            {Bytes{0x04}, Pause{250}, Bytes{0x00, 0x02}, Pause{250},
                             Bytes{0x60, 0xEA, 0x50}},
                            true,
                            {},
                            {0x60, 0xEA, A, A, A, A, A, A, A, A},
                            "04 00 02 01 01 08"},
                    PtyCase{"PeerHangsUpMidAnswer",
                            2,
                            4,
                            {Bytes{0x02, 0x00, 0x04, 0x60}, Pause{50}, HangUp{}},
                            false,
                            {"Read Error"},
                            {0x60, 0, 0, 0, A, A, A, A, A, A},
                            "02 00 04 01 01 01 01 0A",
                            false}),
    [](const auto& info) { return info.param.name; });

// The termios port of the pseudo-terminal, except that it refuses the line settings.
class RefusingLineSettings : public ISerialPort {
 public:
  // Every call but ApplyLineSettings goes straight to a termios port on the given device, so the
  // exchange runs on the real pseudo-terminal.
  explicit RefusingLineSettings(const std::string& device)
      : port_([device](const std::string&) { return device; }) {}
  bool Open(const std::string& name) override { return port_.Open(name); }
  // The settings are still applied to the device and only the result reports a refusal, so the
  // test sees Transact's handling of a refused call rather than an unconfigured line.
  bool ApplyLineSettings() override {
    port_.ApplyLineSettings();
    return false;
  }
  bool ApplyTimeouts(const PortTimeouts& t) override { return port_.ApplyTimeouts(t); }
  std::size_t Write(const std::uint8_t* d, std::size_t n) override { return port_.Write(d, n); }
  ReadResult Read(std::uint8_t* d, std::size_t n) override { return port_.Read(d, n); }
  void Close(bool discard) override { port_.Close(discard); }
  OpenError LastOpenError() const override { return port_.LastOpenError(); }

 private:
  TermiosSerialPort port_;
};

// A refused line setting does not stop the request from being written: the exchange fails without
// reading, yet the peer holds the whole frame.
TEST(TransactPtyRefusedSettings, TheRequestWrittenStillReachesTheFarEnd) {
  test::PtyPeer peer;
  test::RecordingSink sink;
  LinkContext link = PtyLink(peer, &sink);
  const std::string device = peer.slavePath();
  link.makePort = [device] { return std::make_unique<RefusingLineSettings>(device); };
  std::uint8_t buffer[8] = {1, 1, 1, 1, 0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_FALSE(Transact(link, 0, 2, 4, buffer));
  // The refusal is reported through the return value alone.
  EXPECT_EQ(sink.shown, std::vector<std::string>{});
  // Read only once the port is closed: whatever closing discarded is gone by now.
  peer.Answer({});
  // Code 2, length 4, four payload bytes of 01, and checksum 02+00+04+4 × 01 = 0A.
  EXPECT_EQ(peer.Request(), (Bytes{0x02, 0x00, 0x04, 0x01, 0x01, 0x01, 0x01, 0x0A}));
}

TEST(TransactPtyTimeouts, AGapAfterAByteEndsTheReadOnTheInterval) {
  test::PtyPeer peer;
  test::RecordingSink sink;
  Observed observer;
  LinkContext link = PtyLink(peer, &sink, &observer);
  link.timeouts.readConstant = 5000ms;  // only the interval can end the payload read early
  std::uint8_t buffer[8] = {};
  // The 1500 ms pause after the first payload byte is three times the interval, so the payload
  // read ends before EA is sent.
  peer.Answer({Bytes{0x02, 0x00, 0x04, 0x60}, Pause{1500}, Bytes{0xEA}});
  EXPECT_FALSE(Transact(link, 0, 2, 4, buffer));
  // The observer must report an interval end, not the 5000 ms total.
  EXPECT_EQ(observer.lastEnd, ReadEnd::IntervalTimeout);
}

TEST(TransactPtyTimeouts, NoDeviceWaitsOutTheDeviceLinksFullTimes) {
  test::PtyPeer peer;
  test::RecordingSink sink;
  LinkContext link = PtyLink(peer, &sink);
  link.timeouts = PortTimeouts{};  // the device link's own
  std::uint8_t buffer[8] = {};
  peer.Answer({});
  // steady_clock is monotonic, so a change of the wall clock during the wait cannot alter the
  // measured time.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Transact(link, 0, 2, 4, buffer));
  const auto waited = std::chrono::steady_clock::now() - start;
  // Command 1100 ms, length 1050 ms, checksum 1050 ms: never less than that.
  EXPECT_GE(waited, 3200ms);
  // Three reads time out, yet the exchange shows a single message; with no length received, no
  // payload read is made.
  EXPECT_EQ(sink.shown, std::vector<std::string>{"Read Error"});
}

}  // namespace
}  // namespace zal

namespace zal {
namespace {

// A handler with C linkage that does nothing; its only effect is that a blocking call in progress
// returns early on the signal.
extern "C" void OnTick(int) {}

// A 1 ms interval timer whose signal interrupts every blocking call (no SA_RESTART).
class SignalStorm {
 public:
  // Saves the previous SIGALRM action in old_ and installs OnTick with no flags. It then starts a
  // real-time timer whose first expiry and period are both 1000 microseconds.
  SignalStorm() {
    struct sigaction sa {};
    sa.sa_handler = OnTick;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGALRM, &sa, &old_);
    const itimerval every{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  // The timer is stopped before the old action is restored, so no tick arrives under the restored
  // disposition; if that is the default action, a tick would end the process.
  ~SignalStorm() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old_, nullptr);
  }

 private:
  // The SIGALRM action in force before the constructor ran, put back by the destructor.
  struct sigaction old_ {};
};

// Each run must give the same result, messages and request as it would without signals: an answer
// split by 30 ms pauses, silence, and a bad checksum.
TEST(TransactPtySignals, InterruptedExchangesEndAsUninterruptedOnes) {
  struct Run {
    std::vector<Step> answer;
    bool result;
    std::vector<std::string> messages;
  };
  const std::vector<Run> runs = {
      {{Bytes{0x04, 0x00}, Pause{30}, Bytes{0x02, 0x60}, Pause{30}, Bytes{0xEA, 0x50}}, true, {}},
      {{}, false, {"Read Error"}},
      {{Bytes{0x04, 0x00, 0x02, 0x60, 0xEA, 0x51}}, false, {"Checksum Error"}},
  };
  for (const Run& run : runs) {
    test::PtyPeer peer;
    test::RecordingSink sink;
    const LinkContext link = PtyLink(peer, &sink);
    // A zeroed buffer makes the request 04 00 02 00 00 with checksum 04+02 = 06.
    std::uint8_t buffer[8] = {};
    peer.Answer(run.answer);
    bool result;
    {
      // The storm lives only around Transact, so its timer is off before the checks run.
      SignalStorm storm;
      result = Transact(link, 0, 4, 2, buffer);
    }
    EXPECT_EQ(result, run.result);
    EXPECT_EQ(sink.shown, run.messages);
    EXPECT_EQ(peer.Request(), (Bytes{0x04, 0x00, 0x02, 0x00, 0x00, 0x06}));
    if (run.result) {
      // The payload 60 EA read little-endian is 0xEA60, which is 60000.
      EXPECT_EQ(GetValue(buffer, 2), 60000u);
    }
  }
}

}  // namespace
}  // namespace zal
