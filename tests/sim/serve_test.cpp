// One request through the device with faults laid over its answer: what goes out, and
// whether the device keeps the write. zalsim and the in-process device both rely on it.
#include "device/serve.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace zal::sim {
namespace {

using test::HexBytes;
using test::ParseHexBytes;

// BootTime (index 11) <- 240001, answered "0F 01 00 10".
constexpr const char* kWriteBootTime = "0F 01 04 81 A9 03 00 41";
constexpr std::size_t kBootTime = 11;

TEST(ServeRequest, KeepsAWriteUnlessAFaultForgetsIt) {
  struct Case {
    std::vector<const char*> rules;
    const char* sent;
    std::uint32_t bootTimeAfter;
    std::vector<FaultKind> applied;
  } cases[] = {
      {{}, "0F 01 00 10", 240001, {}},
      // A device that does not answer, or answers badly, still did what it was asked.
      {{"silent:all"}, "", 240001, {FaultKind::Silent}},
      {{"bad-checksum:271"}, "0F 01 00 11", 240001, {FaultKind::BadChecksum}},
      {{"forget:271"}, "0F 01 00 10", 240000, {FaultKind::Forget}},
      {{"echo:all"}, kWriteBootTime, 240000, {FaultKind::Echo}},
      {{"forget:258", "trailing:271"}, "0F 01 00 10 A5 5A 3C", 240001, {FaultKind::Trailing}},
  };
  for (const Case& c : cases) {
    std::vector<FaultRule> rules;
    for (const char* text : c.rules) rules.push_back(ParseFaultRule(text).value());
    DeviceModel model;
    const Served served = ServeRequest(model, ParseHexBytes(kWriteBootTime), {rules});
    EXPECT_EQ(HexBytes(served.transmission.bytes), c.sent) << c.sent;
    EXPECT_EQ(model.value(kBootTime), c.bootTimeAfter) << c.sent;
    EXPECT_EQ(served.kept, c.bootTimeAfter == 240001) << c.sent;
    EXPECT_EQ(served.faults, c.applied) << c.sent;
  }
}

TEST(ServeRequest, AnUnansweredRequestGetsNoFaultAndChangesNothing) {
  const std::vector<FaultRule> rules = {ParseFaultRule("garbage:all").value()};
  for (const char* request :
       {"0F 01 04 81 A9 03 00 42", "08 00 02 00 00 0A", "0F 01 02 81 A9 3C"}) {
    DeviceModel model;
    const Served served = ServeRequest(model, ParseHexBytes(request), {rules});
    EXPECT_FALSE(served.reply.answers) << request;
    EXPECT_TRUE(served.transmission.bytes.empty()) << request;
    EXPECT_TRUE(served.faults.empty()) << request;
    EXPECT_FALSE(served.kept) << request;
    EXPECT_EQ(model, DeviceModel{}) << request;
  }
}

TEST(ServeRequest, ReadsAnswerWithWhatAnEarlierWriteKept) {
  DeviceModel model;
  ServeRequest(model, ParseHexBytes(kWriteBootTime), {});
  const Served read = ServeRequest(model, ParseHexBytes("0F 00 04 00 00 00 00 13"), {});
  EXPECT_EQ(HexBytes(read.transmission.bytes), "0F 00 04 81 A9 03 00 40");
  EXPECT_FALSE(read.kept);
}

}  // namespace
}  // namespace zal::sim
