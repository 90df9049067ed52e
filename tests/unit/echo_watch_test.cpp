// The echo watch over whole sessions as zalctl runs them, one watch for several sessions
// in one process: each session is judged on its own exchanges, whatever the one before it
// was. The echoing line is a scripted port that sends back the session's own requests; the
// device is the in-process one, whose begin and end answers equal their requests too.
#include "link/echo_watch.h"

#include <gtest/gtest.h>

#include <ostream>

#include "config/device_parameters.h"
#include "config/port_setting.h"
#include "link/transact.h"
#include "support/fake_device.h"
#include "support/hex.h"
#include "support/scripted_port.h"
#include "support/session_frames.h"

namespace zal {
namespace {

struct Watcher : IExchangeObserver {
  EchoWatch watch;
  void OnExchange(const ExchangeRecord& r) override {
    if (r.outcome != ExchangeOutcome::OpenFailed) watch.Add(r.request, r.response);
  }
};

struct Case {
  const char* name;
  bool echoing[2];  ///< each session's line: one that echoes, or the device
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EchoWatchSessions : public testing::TestWithParam<Case> {
 protected:
  EchoWatchSessions() {
    link.makePort = [this]() -> std::unique_ptr<ISerialPort> {
      if (echoing) return std::make_unique<test::ScriptedPort>(echo);
      return std::make_unique<test::FakeDevicePort>(device);
    };
    link.observer = &watcher;
    link.messages = &sink;
    port.m_nPort = 2;
  }
  /// A read session (begin, firmware, twelve reads, end) as zalctl's transfers run one:
  /// the watch reset first. Whether the watch then finds that the line only echoed.
  bool ReadSession(bool onEchoingLine) {
    echoing = onEchoingLine;
    echo.response.clear();
    for (const std::string& frame : test::SessionAround(test::kReadFrames))
      for (std::uint8_t b : test::ParseHexBytes(frame)) echo.response.push_back(b);
    watcher.watch.Reset();
    EXPECT_TRUE(params.Session(true));
    EXPECT_TRUE(params.ReadAll(nullptr));
    EXPECT_TRUE(params.Session(false));
    return watcher.watch.OnlyEchoes();
  }

  bool echoing = false;
  test::Script echo;
  test::FakeDevice device;
  Watcher watcher;
  test::RecordingSink sink;
  LinkContext link;
  CPortSetting port;
  CDeviceParameters params{link, port};
};

TEST_P(EchoWatchSessions, EachSessionIsJudgedOnItsOwnExchanges) {
  const Case& c = GetParam();
  for (int session = 0; session < 2; ++session)
    EXPECT_EQ(ReadSession(c.echoing[session]), c.echoing[session]) << "session " << session + 1;
  EXPECT_TRUE(sink.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(TwoSessionsOneWatch, EchoWatchSessions,
                         testing::Values(Case{"EchoingLineThenEchoingLine", {true, true}},
                                         Case{"EchoingLineThenDevice", {true, false}},
                                         Case{"DeviceThenEchoingLine", {false, true}}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zal
