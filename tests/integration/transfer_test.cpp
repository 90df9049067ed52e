// Whole transfers against the simulated device on a pseudo-terminal: the frames on the
// line, what the device keeps, and what the parameter set holds afterwards.
#include <gtest/gtest.h>

#include "config/port_setting.h"
#include "config/command_table.h"
#include "config/device_parameters.h"
#include "link/frame.h"
#include "sim_link.h"
#include "support/hex.h"
#include "support/sim_process.h"

namespace zal {
namespace {

using test::HexBytes;
using test::SimProcess;

std::string Frame(std::uint16_t code, std::vector<std::uint8_t> payload) {
  return HexBytes(BuildFrame(code, payload).view());
}

std::vector<std::string> SessionAround(std::vector<std::string> middle) {
  std::vector<std::string> frames = {Frame(kBeginSession, {'Z', 'A', 'L'}),
                                     Frame(kReadFirmwareRev, {'Z'})};
  frames.insert(frames.end(), middle.begin(), middle.end());
  frames.push_back(Frame(kEndSession, {'Z', 'A', 'L'}));
  return frames;
}

std::vector<std::string> ReadFrames() {
  std::vector<std::string> frames;
  for (const ParameterInfo& p : Parameters())
    frames.push_back(Frame(p.readCode, std::vector<std::uint8_t>(static_cast<std::size_t>(p.width))));
  return frames;
}

struct Steps : IProgressSink {
  int pos = -1, steps = 0;
  void SetRange(int, int) override {}
  void SetPos(int p) override { pos = p; }
  void SetStep(int) override {}
  void StepIt() override {
    ++pos;
    ++steps;
  }
};

class TransferTest : public testing::Test {
 protected:
  bool Transfer(CDeviceParameters& params, bool write, IProgressSink* progress = nullptr) {
    params.Session(true);
    const bool ok = write ? params.WriteAll(progress) : params.ReadAll(progress);
    params.Session(false);
    return ok;
  }

  test::RecordedMessages messages;
  CPortSetting port;
};

TEST_F(TransferTest, ReadThenWriteRoundTrip) {
  SimProcess sim({"--firmware", "9"});
  sim.writeState({{"ShutdownDelay", "60000"}, {"Aux", "3"}, {"LowBattLevel", "115"}});
  const LinkContext link = test::LinkTo({{"COM3", sim.start()}}, &messages);
  port.m_nPort = 2;
  CDeviceParameters params(link, port);

  Steps progress;
  ASSERT_TRUE(Transfer(params, false, &progress));
  EXPECT_EQ(progress.pos, 12);
  EXPECT_EQ(params.m_byFirmwareRev, 9);
  EXPECT_EQ(params.m_dwShutdownDelay, 60000u);
  EXPECT_EQ(params.m_byAux, 3);
  EXPECT_EQ(params.m_wLowBattLevel, 115);
  EXPECT_EQ(sim.waitForLogLines(15), SessionAround(ReadFrames()));

  params.m_dwBootTime = 300000;
  params.m_wLongPress = 65535;
  ASSERT_TRUE(Transfer(params, true));
  std::vector<std::string> writes;
  for (const ParameterInfo& p : Parameters()) {
    std::vector<std::uint8_t> value(static_cast<std::size_t>(p.width));
    PutValue(value.data(), p.get(params), p.width);
    writes.push_back(Frame(p.writeCode(), value));
  }
  const auto frames = sim.waitForLogLines(30);
  EXPECT_EQ(std::vector<std::string>(frames.begin() + 15, frames.end()), SessionAround(writes));
  EXPECT_EQ(sim.state()["BootTime"], "300000");
  EXPECT_EQ(sim.state()["LongPress"], "65535");
  EXPECT_EQ(sim.state()["Aux"], "3") << "the hidden value goes back as the device gave it";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TransferTest, AFailedExchangeInTheMiddleLeavesItsMemberAndTheRestIsRead) {
  SimProcess sim({"--fault", "silent:10"});
  sim.writeState({{"LowBattLevel", "99"}, {"BeepTime", "7000"}});
  const LinkContext link = test::LinkTo({{"COM1", sim.start()}}, &messages);
  port.m_nPort = 0;
  CDeviceParameters params(link, port);
  Steps progress;

  EXPECT_FALSE(Transfer(params, false, &progress));
  EXPECT_EQ(sim.waitForLogLines(15).size(), 15u);
  EXPECT_EQ(params.m_wLowBattLevel, 70) << "the failed read keeps the default";
  EXPECT_EQ(params.m_dwBeepTime, 7000u) << "the reads after it still happen";
  EXPECT_EQ(progress.steps, 12);
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Read Error"});
}

TEST_F(TransferTest, FirmwareIsStoredOnlyWhenBothBeginExchangesSucceed) {
  SimProcess sim({"--firmware", "4", "--fault", "bad-checksum:1"});
  const LinkContext link = test::LinkTo({{"COM1", sim.start()}}, &messages);
  port.m_nPort = 0;
  CDeviceParameters params(link, port);
  params.m_byFirmwareRev = 77;
  EXPECT_FALSE(params.Session(true));
  EXPECT_EQ(params.m_byFirmwareRev, 77);
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Checksum Error"});

  SimProcess good({"--firmware", "4"});
  const LinkContext goodLink = test::LinkTo({{"COM1", good.start()}}, &messages);
  CDeviceParameters fresh(goodLink, port);
  EXPECT_TRUE(fresh.Session(true));
  EXPECT_EQ(fresh.m_byFirmwareRev, 4);
}

TEST_F(TransferTest, APortChangedBetweenTransfersCarriesAllFifteenExchanges) {
  SimProcess first, second;
  const LinkContext link =
      test::LinkTo({{"COM1", first.start()}, {"COM4", second.start()}}, &messages);
  port.m_nPort = 0;
  CDeviceParameters params(link, port);
  EXPECT_TRUE(Transfer(params, false));
  port.m_nPort = 3;
  EXPECT_TRUE(Transfer(params, true));
  EXPECT_EQ(first.waitForLogLines(15).size(), 15u);
  EXPECT_EQ(second.waitForLogLines(15).size(), 15u);
  EXPECT_EQ(first.logLines().size(), 15u) << "nothing of the second transfer went to COM1";
  EXPECT_EQ(params.m_nPort, 3);
}

TEST_F(TransferTest, WithNoDeviceEveryExchangeFailsOnItsOwn) {
  struct Outcomes : IExchangeObserver {
    std::vector<std::uint16_t> codes;
    std::vector<ExchangeOutcome> outcomes;
    void OnExchange(const ExchangeRecord& r) override {
      codes.push_back(r.command);
      outcomes.push_back(r.outcome);
    }
  } observed;
  SimProcess sim({"--fault", "silent:all"});
  LinkContext link = test::LinkTo({{"COM1", sim.start()}}, &messages);
  link.observer = &observed;
  link.timeouts.readConstant = std::chrono::milliseconds(100);
  port.m_nPort = 0;
  CDeviceParameters params(link, port);
  EXPECT_FALSE(Transfer(params, true));
  std::vector<std::uint16_t> codes = {kBeginSession, kReadFirmwareRev};
  for (const ParameterInfo& p : Parameters()) codes.push_back(p.writeCode());
  codes.push_back(kEndSession);
  EXPECT_EQ(observed.codes, codes);
  EXPECT_EQ(observed.outcomes, std::vector<ExchangeOutcome>(15, ExchangeOutcome::ReadError));
  EXPECT_EQ(messages.shown, std::vector<std::string>(15, "Read Error"));
  EXPECT_FALSE(sim.waitForLogLines(1).empty()) << "the requests went out on the line";
}

}  // namespace
}  // namespace zal
