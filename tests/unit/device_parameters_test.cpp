// The parameter set on its own: its defaults, its command table, each exchange's bytes and
// what it stores. The transfer behaviours that any device shows run in
// tests/integration/transfer_test.cpp, against the in-process device and zalsim alike.
#include "config/device_parameters.h"

#include <gtest/gtest.h>

#include <ostream>

#include "config/port_setting.h"
#include "config/command_table.h"
#include "config/transfer_session.h"
#include "support/fake_device.h"
#include "link/transact.h"
#include "support/scripted_port.h"
#include "support/hex.h"
#include "support/session_frames.h"

namespace zal {
namespace {

using test::Bytes;
using test::FakeDevice;
using test::FrameBytes;

// `frame` with its checksum one too high.
Bytes BadChecksum(Bytes frame) {
  // The checksum is the frame's last byte. As a uint8_t it wraps, so 0xFF becomes 0x00 and still
  // differs from the true sum.
  ++frame.back();
  return frame;
}

// Records each progress call as a string, so a test can compare the whole sequence of calls, order
// included.
struct ProgressLog : IProgressSink {
  std::vector<std::string> calls;
  void SetRange(int lo, int hi) override {
    calls.push_back("range " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  void SetPos(int pos) override { calls.push_back("pos " + std::to_string(pos)); }
  void SetStep(int step) override { calls.push_back("step " + std::to_string(step)); }
  void StepIt() override { calls.push_back("stepit"); }
};

// Every exchange opens a new FakeDevicePort on the same device. That device keeps every request
// and every port name across exchanges, which lets a test see the whole session.
class DeviceParametersTest : public testing::Test {
 protected:
  DeviceParametersTest() {
    // Each exchange calls the factory once, so device.ports gains one entry per exchange.
    link.makePort = [this] { return std::make_unique<test::FakeDevicePort>(device); };
    link.messages = &sink;
    // Port number 2 is opened as "COM3", as the read-transfer test checks.
    port.m_nPort = 2;
  }
  /// The requests the device received, as zalsim's log writes them.
  test::Frames Requests() const {
    test::Frames frames;
    for (const Bytes& r : device.requests) frames.push_back(test::HexBytes(r));
    return frames;
  }

  FakeDevice device;
  test::RecordingSink sink;
  LinkContext link;
  CPortSetting port;
  // Members are built in the order they are declared, so the link and port setting that params
  // binds to already exist when params is built.
  CDeviceParameters params{link, port};
};

// A set built with no services starts with the same defaults as one built on a link.
TEST_F(DeviceParametersTest, StartsWithTheDeviceDefaults) {
  const CDeviceParameters p;
  EXPECT_EQ(p.m_nPort, 0);
  EXPECT_EQ(p.m_byFirmwareRev, 0);
  EXPECT_EQ(p.m_dwShutdownDelay, 120000u);
  EXPECT_EQ(p.m_wTurnOnSettle, 1000);
  EXPECT_EQ(p.m_wTurnOffSettle, 10000);
  EXPECT_EQ(p.m_wShortPress, 1000);
  EXPECT_EQ(p.m_wLongPress, 4000);
  EXPECT_EQ(p.m_wLowBattSettle, 10000);
  EXPECT_EQ(p.m_wLowBattLevel, 70);
  EXPECT_EQ(p.m_byAux, 1);
  EXPECT_EQ(p.m_dwBeepTime, 10000u);
  EXPECT_EQ(p.m_dwOnTimeLimit, 900000u);
  EXPECT_EQ(p.m_dwMinOffTime, 5000u);
  EXPECT_EQ(p.m_dwBootTime, 240000u);
  EXPECT_EQ(params.m_dwShutdownDelay, 120000u) << "a set on a link of its own starts alike";
  EXPECT_EQ(params.m_byAux, 1);
}

// Each write code is its read code plus 0x100: read code 2 gives write code 258, and 15 gives 271.
// The widths are in bytes.
TEST_F(DeviceParametersTest, CommandTableHasTheDeviceCodesWidthsAndOrder) {
  std::vector<int> reads, writes, widths;
  for (const ParameterInfo& p : Parameters()) {
    reads.push_back(p.readCode);
    writes.push_back(p.writeCode());
    widths.push_back(p.width);
  }
  EXPECT_EQ(reads, (std::vector<int>{2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(writes, (std::vector<int>{258, 260, 261, 262, 263, 265, 266, 267, 268, 269, 270, 271}));
  EXPECT_EQ(widths, (std::vector<int>{4, 2, 2, 2, 2, 2, 2, 1, 4, 4, 4, 4}));
}

// The per-parameter operations, each one exchange with its own code and width.
TEST_F(DeviceParametersTest, EachParametersOwnReadAndWrite) {
  device.SetValue("ShutdownDelay", 60000);
  EXPECT_TRUE(params.ReadShutdownDelay());
  EXPECT_EQ(params.m_dwShutdownDelay, 60000u);
  params.m_dwShutdownDelay = 120000;
  EXPECT_TRUE(params.WriteShutdownDelay());
  params.m_wLowBattLevel = 65535;
  EXPECT_TRUE(params.WriteLowBattLevel());
  device.SetValue("Aux", 200);
  EXPECT_TRUE(params.ReadAux());
  EXPECT_TRUE(params.WriteAux());
  // A read request carries zeros at the value's width, as in the first frame: code 2, length 4,
  // four zero bytes, checksum 6. The write of 120000 puts it little-endian as C0 D4 01 00. The Aux
  // write sends 200 (0xC8) at width 1, with checksum 0x0B+0x01+0x01+0xC8 = 0xD5.
  EXPECT_EQ(Requests(), (test::Frames{"02 00 04 00 00 00 00 06", "02 01 04 C0 D4 01 00 9C",
                                      "0A 01 02 FF FF 0B", "0B 00 01 00 0C", "0B 01 01 C8 D5"}));
  EXPECT_EQ(params.m_byAux, 200);
}

TEST_F(DeviceParametersTest, ReadTransferSendsTheFifteenFramesInOrder) {
  device.SetValue("ShutdownDelay", 60000);
  device.SetValue("Aux", 9);
  device.model.setFirmwareRev(42);
  ProgressLog progress;

  // The read session has fifteen frames: begin, firmware, twelve reads and end. The firmware
  // revision comes from the begin, so it is 42 here.
  EXPECT_TRUE(params.Session(true));
  EXPECT_TRUE(params.ReadAll(&progress));
  EXPECT_TRUE(params.Session(false));

  EXPECT_EQ(Requests(), test::kReadSession);
  EXPECT_EQ(device.ports, std::vector<std::string>(15, "COM3"));
  EXPECT_EQ(params.m_dwShutdownDelay, 60000u);
  EXPECT_EQ(params.m_byAux, 9);
  EXPECT_EQ(params.m_byFirmwareRev, 42);

  // Only the twelve parameter exchanges count as steps. The begin, firmware and end exchanges move
  // no progress.
  std::vector<std::string> calls = {"range 0..12", "pos 0", "step 1"};
  calls.insert(calls.end(), 12, "stepit");
  EXPECT_EQ(progress.calls, calls);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(DeviceParametersTest, WriteTransferSendsEveryValueAtItsWidth) {
  params.m_dwShutdownDelay = 120000;
  params.m_wLowBattLevel = 65535;
  // WriteAll with no progress sink still sends all twelve writes. ShutdownDelay is set to its own
  // default, so only the LowBattLevel frame (index 6) differs from the default frames.
  EXPECT_TRUE(params.WriteAll(nullptr));

  // The hidden value keeps its default 1.
  EXPECT_EQ(Requests(), test::Replacing(test::kDefaultWriteFrames, {{6, "0A 01 02 FF FF 0B"}}));
  EXPECT_EQ(device.Value("LowBattLevel"), 65535u);
}

// A stop asked for while an exchange is on the line: that exchange finishes, the transfer
// sends nothing more and says it did not complete. Through the session's stop the end of
// the session still goes out; through the link's halt nothing more does.
class StopAfter : public DeviceParametersTest,
                  public testing::WithParamInterface<std::tuple<bool, std::size_t, bool>> {};

// The parameters are read or write, how many exchanges finish before the stop, and whether the
// stop comes through the link's halt or through the session's stop.
TEST_P(StopAfter, TheExchangeOnTheLineFinishesAndNoOtherGoesOut) {
  const auto [write, exchanges, halt] = GetParam();
  struct : IExchangeObserver {
    Cancellation cancel;
    std::size_t stopAt = 0, seen = 0;
    void OnExchange(const ExchangeRecord&) override {
      if (++seen == stopAt) cancel.Request(15);
    }
  } stopper;
  stopper.stopAt = exchanges;
  link.observer = &stopper;
  // A halting case hands the cancellation to the link and gives the session no stop. Otherwise the
  // session holds the cancellation.
  if (halt) link.halt = &stopper.cancel;
  if (exchanges == 0) stopper.cancel.Request(2);
  ProgressLog progress;

  TransferSession session(params,
                          {.progress = &progress, .stop = halt ? nullptr : &stopper.cancel});
  const TransferResult result = write ? session.Write() : session.Read();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.stopped);
  // Read and Write here send only the parameter exchanges. The read frames are kReadSession
  // without its begin, its firmware query and its end.
  const test::Frames all =
      write ? test::kDefaultWriteFrames
            : test::Frames(test::kReadSession.begin() + 2, test::kReadSession.end() - 1);
  EXPECT_EQ(Requests(), test::Frames(all.begin(), all.begin() + static_cast<long>(exchanges)));
  // The zero case stops before anything goes out, with reason 2. The other cases stop from the
  // observer with reason 15.
  EXPECT_EQ(stopper.cancel.Reason(), exchanges == 0 ? 2 : 15) << "the first request's reason stays";
  std::vector<std::string> calls = {"range 0..12", "pos 0", "step 1"};
  calls.insert(calls.end(), exchanges, "stepit");
  EXPECT_EQ(progress.calls, calls);
  // The end of the session is no step of a transfer: it still goes out after the session's
  // stop, and not after the link's halt.
  EXPECT_EQ(session.End(), !halt);
  // When not halted, End adds exactly one request, the session's end frame.
  EXPECT_EQ(Requests().size(), exchanges + (halt ? 0 : 1));
  if (!halt) {
    EXPECT_EQ(Requests().back(), test::kReadSession.back());
  }
}

// This builds 2 × 4 × 2 = 16 cases. Stopping after 11 exchanges means the twelfth is never sent.
INSTANTIATE_TEST_SUITE_P(ReadAndWrite, StopAfter,
                         testing::Combine(testing::Bool(), testing::Values(0u, 1u, 6u, 11u),
                                          testing::Bool()));

// Codes 2, 4 and 5 are ShutdownDelay (4 bytes), TurnOnSettle (2 bytes) and TurnOffSettle (2
// bytes). 0x10 0x27 gives 10000 with zero high bytes. Of the eight bytes only 0x34 0x12 are used,
// giving 0x1234. FF FF gives 65535, not -1.
TEST_F(DeviceParametersTest, ReadStoresWhatArrivesWithoutMaskingOrSign) {
  // Two payload bytes for a 4-byte value; eight for a 2-byte one.
  device.override[2] = FrameBytes(2, {0x10, 0x27});
  device.override[4] = FrameBytes(4, {0x34, 0x12, 9, 9, 9, 9, 9, 9});
  device.override[5] = FrameBytes(5, {0xFF, 0xFF});
  EXPECT_TRUE(params.ReadAll(nullptr));
  EXPECT_EQ(params.m_dwShutdownDelay, 10000u);
  EXPECT_EQ(params.m_wTurnOnSettle, 0x1234);
  EXPECT_EQ(params.m_wTurnOffSettle, 65535);
}

TEST_F(DeviceParametersTest, ChosenWritesGoInTransferOrderAndAFailureStopsNone) {
  ParameterChoice chosen;
  // The choice is indexed by position in the command table. The writes still go out in table order
  // 0, 7, 11, whatever order the choice was set in.
  chosen[11] = chosen[0] = chosen[7] = true;  // BootTime, ShutdownDelay, Aux
  device.override[0x0102] = std::nullopt;     // the write of ShutdownDelay gets no answer
  ProgressLog progress;
  EXPECT_FALSE(TransferSession(params, {.chosen = chosen, .progress = &progress}).Write().ok);
  EXPECT_EQ(Requests(), (test::Frames{test::kDefaultWriteFrames[0], test::kDefaultWriteFrames[7],
                                      test::kDefaultWriteFrames[11]}));
  // The range counts only the chosen parameters. The write that got no answer still takes its
  // step.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"range 0..3", "pos 0", "step 1", "stepit",
                                                      "stepit", "stepit"}));

  device.requests.clear();
  // An empty choice sends nothing and still reports success.
  EXPECT_TRUE(TransferSession(params, {.chosen = {}}).Write().ok);
  EXPECT_TRUE(device.requests.empty()) << "nothing chosen, nothing sent";
}

// answerLengths holds, for each parameter, the payload length of its answer, or nullopt when no
// answer came. Code 15 is BootTime at index 11; its empty answer gives length 0 and the value 0.
TEST_F(DeviceParametersTest, ReadTellsHowManyPayloadBytesEachAnswerCarried) {
  device.override[2] = FrameBytes(2, {0x10, 0x27});                    // 2 of 4
  device.override[4] = FrameBytes(4, {0x34, 0x12, 9, 9, 9, 9, 9, 9});  // 8 of 2
  device.override[5] = std::nullopt;                                   // silence
  device.override[15] = FrameBytes(15, {});                            // 0 of 4
  params.m_wTurnOffSettle = 77;
  const TransferResult read = TransferSession(params).Read();
  EXPECT_FALSE(read.ok);
  // A failed exchange makes the transfer fail, but it is not counted as a stop.
  EXPECT_FALSE(read.stopped);
  const AnswerLengths& lengths = read.answerLengths;
  AnswerLengths expected;
  for (std::size_t i = 0; i < kParameterCount; ++i)
    expected[i] = static_cast<std::uint8_t>(Parameters()[i].width);
  expected[0] = 2;
  expected[1] = 8;
  expected[2] = std::nullopt;
  expected[11] = 0;
  EXPECT_EQ(lengths, expected);
  EXPECT_EQ(params.m_dwShutdownDelay, 10000u) << "the missing high bytes are zero";
  EXPECT_EQ(params.m_dwBootTime, 0u);
  EXPECT_EQ(params.m_wTurnOffSettle, 77) << "a failed read keeps the value";
  // An answer is short only when it is shorter than the width: 2 of 4 is short, 8 of 2 is not.
  EXPECT_TRUE(Parameters()[0].shortAnswer(2));
  EXPECT_FALSE(Parameters()[1].shortAnswer(8));
}

// One case of starting a session: what the device answers to the begin, what it answers to the
// firmware query, the query expected on the line, and the revision kept afterwards.
struct BeginCase {
  const char* name;
  std::optional<Bytes> beginAnswer;     // nullopt: silence
  std::optional<Bytes> firmwareAnswer;  // nullopt: the device's own
  const char* query;                    // the firmware query sent
  std::uint8_t firmwareAfter;           // starting from 99
  bool result;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.name; }

class SessionBegin : public DeviceParametersTest, public testing::WithParamInterface<BeginCase> {};

// The firmware query's one payload byte is the first payload byte of the begin's answer, or 0 if
// it had none. 'Z' is 0x5A, so the query is 01 00 01 5A with checksum 0x01+0x01+0x5A = 0x5C. Even
// a begin answer with a bad checksum lends its byte, 0x33, giving checksum 0x35. The revision is
// stored only when the query succeeds; otherwise it stays at 99.
TEST_P(SessionBegin, QueriesWithTheBeginsFirstByteAndStoresOnlyOnSuccess) {
  const BeginCase& c = GetParam();
  device.model.setFirmwareRev(5);
  params.m_byFirmwareRev = 99;
  device.override[kBeginSession] = c.beginAnswer;
  // Without an override the device answers the query with its own revision, 5.
  if (c.firmwareAnswer) device.override[kReadFirmwareRev] = c.firmwareAnswer;
  EXPECT_EQ(params.Session(true), c.result);
  ASSERT_EQ(device.requests.size(), 2u) << "the query follows a failed begin";
  EXPECT_EQ(Requests()[1], c.query);
  EXPECT_EQ(params.m_byFirmwareRev, c.firmwareAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBegin,
    testing::Values(
        BeginCase{
            "TagEchoed", FrameBytes(kBeginSession, {'Z', 'A', 'L'}), {}, "01 00 01 5A 5C", 5, true},
        BeginCase{"NoBeginPayload", FrameBytes(kBeginSession, {}), {}, "01 00 01 00 02", 5, true},
        BeginCase{"NoBeginAnswer", std::nullopt, {}, "01 00 01 00 02", 99, false},
        BeginCase{"BadChecksumStillLendsItsFirstByte",
                  BadChecksum(FrameBytes(kBeginSession, {0x33})),
                  {},
                  "01 00 01 33 35",
                  99,
                  false},
        BeginCase{"FirmwareAnswerWithoutPayloadGivesZero", FrameBytes(kBeginSession, {}),
                  FrameBytes(kReadFirmwareRev, {}), "01 00 01 00 02", 0, true},
        BeginCase{"FailedQueryKeepsTheRevision", FrameBytes(kBeginSession, {}),
                  BadChecksum(FrameBytes(kReadFirmwareRev, {5})), "01 00 01 00 02", 99, false}),
    [](const auto& info) { return info.param.name; });

// A set made without services talks to nothing: it does not find a link or a port setting
// of its own accord.
TEST(UnboundDeviceParameters, SendNothingAndSaySoOnStandardError) {
  CDeviceParameters p;
  p.m_nPort = 3;
  p.m_dwBootTime = 1234;
  // gtest's internal capture holds standard error until GetCapturedStderr returns it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.Session(true));
  EXPECT_FALSE(p.ReadAll(nullptr));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.m_nPort, 3) << "no port setting to copy from";
  EXPECT_EQ(p.m_dwBootTime, 1234u);
  EXPECT_EQ(p.Link(), nullptr);
  EXPECT_NE(said.find(kNoPortFactoryMessage), std::string::npos) << said;
}

}  // namespace
}  // namespace zal
