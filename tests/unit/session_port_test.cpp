// The program's sessions on one held port, and its progress steps shown while the next
// answer is on the line.
#include "config/session_port.h"

#include <gtest/gtest.h>

#include "config/device_parameters.h"
#include "config/port_setting.h"
#include "link/transact.h"
#include "support/fake_device.h"

namespace zal {
namespace {

// The in-process device behind ports that count how often they are made, opened and closed.
struct Counts {
  int made = 0, opens = 0, closes = 0;
};

class CountedPort : public test::FakeDevicePort {
 public:
  CountedPort(test::FakeDevice& d, Counts& c) : FakeDevicePort(d), c_(c) { ++c_.made; }
  bool Open(const std::string& name) override {
    ++c_.opens;
    return FakeDevicePort::Open(name);
  }
  void Close(bool discard) override {
    ++c_.closes;
    FakeDevicePort::Close(discard);
  }

 private:
  Counts& c_;
};

struct SessionLink {
  explicit SessionLink(bool hold) {
    setting.m_nPort = 2;
    link.makePort = [this] { return std::make_unique<CountedPort>(device, counts); };
    if (hold) HoldPortForSessions(link);
  }
  bool Read() { return params.Session(true) & params.ReadAll(nullptr) & params.Session(false); }

  test::FakeDevice device;
  Counts counts;
  LinkContext link;
  CPortSetting setting;
  CDeviceParameters params{link, setting};
};

TEST(SessionPort, ASessionsExchangesShareOnePortAndSendTheFramesOfFreshPorts) {
  SessionLink fresh(false);
  ASSERT_TRUE(fresh.Read());
  EXPECT_EQ(fresh.counts.opens, 15);

  SessionLink held(true);
  ASSERT_TRUE(held.Read());
  EXPECT_EQ(held.device.requests, fresh.device.requests) << "the same frames, byte for byte";
  EXPECT_EQ(held.counts.made, 1);
  EXPECT_EQ(held.counts.opens, 1);
  EXPECT_EQ(held.counts.closes, 1) << "closed once, after the session's end";

  // A second session opens the port again; an exchange outside a session has its own.
  ASSERT_TRUE(held.Read());
  EXPECT_EQ(held.counts.opens, 2);
  EXPECT_EQ(held.counts.closes, 2);
  ASSERT_TRUE(held.params.ReadShutdownDelay());
  ASSERT_TRUE(held.params.ReadTurnOnSettle());
  EXPECT_EQ(held.counts.made, 4);
  EXPECT_EQ(held.counts.closes, 4);
}

TEST(SessionPort, ASessionLeftWithoutItsEndIsClosedWithTheLink) {
  auto held = std::make_unique<SessionLink>(true);
  ASSERT_TRUE(held->params.Session(true));
  EXPECT_EQ(held->counts.closes, 0);
  Counts& counts = held->counts;
  held->link = LinkContext{};  // the factory and the session's port go
  EXPECT_EQ(counts.closes, 1);
}

// Each step of the bar, with how many requests the device had received when it was shown.
struct StepLog : IProgressSink {
  explicit StepLog(const test::FakeDevice& d) : device(d) {}
  void SetRange(int, int) override { requestsAtRange.push_back(device.requests.size()); }
  void SetPos(int) override {}
  void SetStep(int) override {}
  void StepIt() override { requestsAtStep.push_back(device.requests.size()); }
  const test::FakeDevice& device;
  std::vector<std::size_t> requestsAtStep;
  std::vector<std::size_t> requestsAtRange;
};

TEST(SessionPort, TheRangeAndEachStepAreShownOnceTheNextRequestHasGoneOut) {
  struct Case {
    const char* name;
    bool write;
  };
  for (const Case c : {Case{"read", false}, Case{"write", true}}) {
    SCOPED_TRACE(c.name);
    SessionLink s(true);
    StepLog steps(s.device);
    ASSERT_TRUE(s.params.Session(true));
    ASSERT_TRUE(c.write ? s.params.WriteAll(&steps) : s.params.ReadAll(&steps));
    // The range comes with the first parameter's request (after the begin and the firmware
    // query), steps 1 to 11 with the requests of parameters 2 to 12, the twelfth when the
    // transfer returns: none is left unshown.
    std::vector<std::size_t> wanted;
    for (std::size_t k = 1; k <= 11; ++k) wanted.push_back(2 + k + 1);
    wanted.push_back(14);
    EXPECT_EQ(steps.requestsAtRange, std::vector<std::size_t>{3});
    EXPECT_EQ(steps.requestsAtStep, wanted);
    ASSERT_TRUE(s.params.Session(false));
    EXPECT_EQ(steps.requestsAtStep.size(), 12u) << "the session's end shows no step";
  }
}

}  // namespace
}  // namespace zal
