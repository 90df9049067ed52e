#include "config/device_parameters.h"

#include <gtest/gtest.h>

#include <ostream>

#include "config/port_setting.h"
#include "config/command_table.h"
#include "fake_device.h"
#include "link/transact.h"
#include "scripted_port.h"

namespace zal {
namespace {

using test::Bytes;
using test::FakeDevice;

struct ProgressLog : IProgressSink {
  std::vector<std::string> calls;
  void SetRange(int lo, int hi) override {
    calls.push_back("range " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  void SetPos(int pos) override { calls.push_back("pos " + std::to_string(pos)); }
  void SetStep(int step) override { calls.push_back("step " + std::to_string(step)); }
  void StepIt() override { calls.push_back("stepit"); }
};

class DeviceParametersTest : public testing::Test {
 protected:
  DeviceParametersTest() {
    link.makePort = [this] { return std::make_unique<test::FakeDevicePort>(device); };
    link.messages = &sink;
    port.m_nPort = 2;
  }
  Bytes Frame(std::uint16_t code, const Bytes& payload) { return FakeDevice::Frame(code, payload); }
  std::vector<Bytes> SessionFrames(std::uint8_t firmwareQueryByte) {
    return {Frame(kBeginSession, {'Z', 'A', 'L'}), Frame(kReadFirmwareRev, {firmwareQueryByte})};
  }

  FakeDevice device;
  test::RecordingSink sink;
  LinkContext link;
  CPortSetting port;
  CDeviceParameters params{link, port};
};

TEST_F(DeviceParametersTest, StartsWithTheDeviceDefaults) {
  const CDeviceParameters p;
  EXPECT_EQ(p.m_byFirmwareRev, 0);
  EXPECT_EQ(p.m_byAux, 1);
  EXPECT_EQ(p.m_nPort, 0);
  for (const ParameterInfo& info : Parameters())
    EXPECT_EQ(info.get(p), info.defaultValue) << info.key;
}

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

TEST_F(DeviceParametersTest, ReadTransferSendsTheFifteenFramesInOrder) {
  device.values[2] = 60000;
  device.values[11] = 9;
  device.firmware = 42;
  ProgressLog progress;

  EXPECT_TRUE(params.Session(true));
  EXPECT_TRUE(params.ReadAll(&progress));
  EXPECT_TRUE(params.Session(false));

  std::vector<Bytes> expected = SessionFrames('Z');
  for (const ParameterInfo& p : Parameters())
    expected.push_back(Frame(p.readCode, Bytes(static_cast<std::size_t>(p.width), 0)));
  expected.push_back(Frame(kEndSession, {'Z', 'A', 'L'}));
  EXPECT_EQ(device.requests, expected);
  EXPECT_EQ(device.ports, std::vector<std::string>(15, "COM3"));
  EXPECT_EQ(params.m_dwShutdownDelay, 60000u);
  EXPECT_EQ(params.m_byAux, 9);
  EXPECT_EQ(params.m_byFirmwareRev, 42);

  std::vector<std::string> calls = {"range 0..12", "pos 0", "step 1"};
  calls.insert(calls.end(), 12, "stepit");
  EXPECT_EQ(progress.calls, calls);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(DeviceParametersTest, WriteTransferSendsEveryValueAtItsWidth) {
  params.m_dwShutdownDelay = 120000;
  params.m_wLowBattLevel = 65535;
  EXPECT_TRUE(params.WriteAll(nullptr));

  ASSERT_EQ(device.requests.size(), 12u);
  EXPECT_EQ(device.requests[0], (Bytes{0x02, 0x01, 0x04, 0xC0, 0xD4, 0x01, 0x00, 0x9C}));
  EXPECT_EQ(device.requests[6], Frame(266, {0xFF, 0xFF}));
  EXPECT_EQ(device.requests[7], Frame(267, {0x01})) << "the hidden value keeps its default 1";
  EXPECT_EQ(device.values[10], 65535u);
}

TEST_F(DeviceParametersTest, WriteAfterReadSendsTheDevicesOwnHiddenValue) {
  device.values[11] = 200;
  EXPECT_TRUE(params.ReadAll(nullptr));
  device.requests.clear();
  EXPECT_TRUE(params.WriteAll(nullptr));
  EXPECT_EQ(device.requests[7], Frame(267, {200}));
}

TEST_F(DeviceParametersTest, ReadStoresWhatArrivesWithoutMaskingOrSign) {
  // Two payload bytes for a 4-byte value; eight for a 2-byte one.
  device.override[2] = Frame(2, {0x10, 0x27});
  device.override[4] = Frame(4, {0x34, 0x12, 9, 9, 9, 9, 9, 9});
  device.override[5] = Frame(5, {0xFF, 0xFF});
  EXPECT_TRUE(params.ReadAll(nullptr));
  EXPECT_EQ(params.m_dwShutdownDelay, 10000u);
  EXPECT_EQ(params.m_wTurnOnSettle, 0x1234);
  EXPECT_EQ(params.m_wTurnOffSettle, 65535);
}

TEST_F(DeviceParametersTest, AFailedReadInTheMiddleStopsNothing) {
  device.values[12] = 1;
  device.values[13] = 2;
  device.override[13] = std::nullopt;  // OnTimeLimit gets no answer
  ProgressLog progress;
  EXPECT_FALSE(params.ReadAll(&progress));
  EXPECT_EQ(device.requests.size(), 12u);
  EXPECT_EQ(params.m_dwBeepTime, 1u);
  EXPECT_EQ(params.m_dwOnTimeLimit, 900000u) << "a failed read keeps the member";
  EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), "stepit"), 12);
  EXPECT_EQ(sink.shown, std::vector<std::string>{"Read Error"});
}

struct BeginCase {
  const char* name;
  std::optional<Bytes> beginAnswer;     // nullopt: silence
  std::optional<Bytes> firmwareAnswer;  // nullopt: the device's own
  std::uint8_t queryByte;
  std::uint8_t firmwareAfter;           // starting from 99
  bool result;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.name; }

class SessionBegin : public DeviceParametersTest, public testing::WithParamInterface<BeginCase> {};

TEST_P(SessionBegin, QueriesWithTheBeginsFirstByteAndStoresOnlyOnSuccess) {
  const BeginCase& c = GetParam();
  device.firmware = 5;
  params.m_byFirmwareRev = 99;
  device.override[kBeginSession] = c.beginAnswer;
  if (c.firmwareAnswer) device.override[kReadFirmwareRev] = c.firmwareAnswer;
  EXPECT_EQ(params.Session(true), c.result);
  ASSERT_EQ(device.requests.size(), 2u) << "the query follows a failed begin";
  EXPECT_EQ(device.requests[1], Frame(kReadFirmwareRev, {c.queryByte}));
  EXPECT_EQ(params.m_byFirmwareRev, c.firmwareAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBegin,
    testing::Values(
        BeginCase{"TagEchoed", FakeDevice::Frame(kBeginSession, {'Z', 'A', 'L'}), {}, 'Z', 5, true},
        BeginCase{"NoBeginPayload", FakeDevice::Frame(kBeginSession, {}), {}, 0, 5, true},
        BeginCase{"NoBeginAnswer", std::nullopt, {}, 0, 99, false},
        BeginCase{"BadChecksumStillLendsItsFirstByte", Bytes{0xFE, 0xFF, 0x01, 0x33, 0x00},
                  {}, 0x33, 99, false},
        BeginCase{"FirmwareAnswerWithoutPayloadGivesZero", FakeDevice::Frame(kBeginSession, {}),
                  FakeDevice::Frame(kReadFirmwareRev, {}), 0, 0, true},
        BeginCase{"FailedQueryKeepsTheRevision", FakeDevice::Frame(kBeginSession, {}),
                  Bytes{0x01, 0x00, 0x01, 0x05, 0x00}, 0, 99, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(DeviceParametersTest, EveryExchangeFailsOnItsOwnWithNoDevice) {
  test::Script script;  // answers nothing
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  params.Session(true);
  EXPECT_FALSE(params.ReadAll(nullptr));
  params.Session(false);
  EXPECT_EQ(script.opened.size(), 15u);
  EXPECT_EQ(sink.shown, std::vector<std::string>(15, "Read Error"));
}

TEST_F(DeviceParametersTest, APortChangedBetweenTransfersIsUsedByAllOfTheNext) {
  params.Session(true);
  params.ReadAll(nullptr);
  params.Session(false);
  port.m_nPort = 0;
  device.ports.clear();
  params.Session(true);
  params.WriteAll(nullptr);
  params.Session(false);
  EXPECT_EQ(device.ports, std::vector<std::string>(15, "COM1"));
}

TEST_F(DeviceParametersTest, DefaultSetTakesThePortFromTheApplication) {
  CPortSetting appPort;
  appPort.m_nPort = 3;
  SetAppPortSetting(&appPort);
  LinkContext& appLink = AppLinkContext();
  const LinkContext saved = appLink;
  appLink.makePort = [this] { return std::make_unique<test::FakeDevicePort>(device); };
  appLink.messages = &sink;

  CDeviceParameters p;
  p.Session(false);
  SetAppPortSetting(nullptr);
  appLink = saved;
  EXPECT_EQ(p.m_nPort, 3);
  EXPECT_EQ(device.ports, std::vector<std::string>{"COM4"});
}

}  // namespace
}  // namespace zal
