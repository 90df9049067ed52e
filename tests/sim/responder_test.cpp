/*
 * Tests Respond, which takes a DeviceModel and a request frame and returns a Reply. The Reply says
 * whether the device answers and carries the answer frame, an optional write to keep and a
 * summary. Malformed requests get no answer and no write, and the reason goes into the summary. A
 * write is acknowledged, and its value is handed back without touching the model. A read answers
 * from the model whatever its payload bytes are.
 */
#include "device/responder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hex.h"

namespace zal::sim {
namespace {

using test::HexBytes;
using test::ParseHexBytes;

// Parses the space-separated hex of a request into the bytes that Respond takes.
std::vector<std::uint8_t> Frame(std::string_view hex) { return ParseHexBytes(hex); }

TEST(Responder, StaysSilentOnMalformedRequests) {
  struct Case {
    const char* frame;
    const char* why;
  } cases[] = {
      {"02 00 04 00 00 00 00 07", "checksum"},
      {"00 00 00 00", "unknown"},
      {"03 00 00 03", "unknown"},
      {"08 00 02 00 00 0A", "unknown"},
      {"01 01 01 00 03", "unknown"},     // 257: the firmware revision is not written
      {"08 01 02 00 00 0B", "unknown"},  // 264: no parameter behind it
      {"02 02 04 00 00 00 00 08", "unknown"},
      {"FD FF 03 5A 41 4C E6", "unknown"},
      {"02 00 02 00 00 04", "takes 4 payload bytes, got 2"},
      {"04 00 04 00 00 00 00 08", "takes 2 payload bytes, got 4"},
      {"0B 00 00 0B", "takes 1 payload byte, got 0"},
      {"02 01 02 00 00 05", "takes 4"},
      {"01 00 00 01", "takes 1"},
      {"01 00 02 00 00 03", "takes 1"},
      {"FE FF 00 FD", "takes 3"},
      {"FE FF 04 5A 41 4C 00 E8", "takes 3"},
      {"FE FF 03 5A 41 58 F3", "ZAL"},
      {"FF FF 03 7A 61 6C 48", "ZAL"},  // the tag is upper case
  };
  // The model is const, so Respond cannot store anything in it while these cases run.
  const DeviceModel model;
  for (const Case& c : cases) {
    const Reply reply = Respond(model, Frame(c.frame));
    EXPECT_FALSE(reply.answers) << c.frame;
    EXPECT_FALSE(reply.write.has_value()) << c.frame;
    // The reason is matched as a substring, so a case such as "takes 3" names only the part that
    // matters.
    EXPECT_THAT(reply.summary, ::testing::HasSubstr(c.why)) << c.frame;
  }
}

TEST(Responder, AWriteIsAcknowledgedAndHandsBackTheValueToKeep) {
  DeviceModel model;
  // The request writes 240001 to BootTime, as the expected summary shows.
  const Reply reply = Respond(model, Frame("0F 01 04 81 A9 03 00 41"));
  ASSERT_TRUE(reply.answers);
  EXPECT_EQ(HexBytes(reply.frame()), "0F 01 00 10");
  ASSERT_TRUE(reply.write.has_value());
  EXPECT_EQ(reply.write->index, 11u);
  EXPECT_EQ(reply.write->value, 240001u);
  EXPECT_EQ(reply.summary, "write BootTime <- 240001");
  // The model still holds 240000, so the write exists only in reply.write until the caller stores
  // it.
  EXPECT_EQ(model.value(11), 240000u) << "keeping it is the caller's choice";
}

TEST(Responder, AReadAnswersWithTheValueWhateverItsPayloadBytes) {
  DeviceModel model;
  // 0x1234 comes back as the payload bytes 34 12, low byte first.
  model.setValue(6, 0x1234);  // LowBattLevel
  // The two requests differ only in payload (00 00 or FF FF) and checksum, and both must get the
  // same answer.
  for (const char* request : {"0A 00 02 00 00 0C", "0A 00 02 FF FF 0A"}) {
    const Reply reply = Respond(model, Frame(request));
    ASSERT_TRUE(reply.answers) << request;
    EXPECT_EQ(HexBytes(reply.frame()), "0A 00 02 34 12 52") << request;
    EXPECT_FALSE(reply.write.has_value());
  }
}

}  // namespace
}  // namespace zal::sim
