/*
 * Tests FrameReader, which takes one byte at a time together with its arrival time. It returns a
 * ReceivedFrame once the payload count in the length byte and the checksum have arrived. It
 * reports when a partial frame will stall, and gives one up through DiscardStalled. Constructed
 * with a per-byte time, it stamps each frame with when the line could have carried it.
 */
#include "frame_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hex.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;
using test::HexBytes;
using test::ParseHexBytes;

std::vector<ReceivedFrame> PushAll(FrameReader& reader, std::string_view hex,
                                   Clock::time_point at) {
  std::vector<ReceivedFrame> frames;
  for (std::uint8_t b : ParseHexBytes(hex))
    if (auto frame = reader.Push(b, at)) frames.push_back(*frame);
  return frames;
}

std::vector<std::string> Hex(const std::vector<ReceivedFrame>& frames) {
  std::vector<std::string> out;
  for (const auto& f : frames) out.push_back(HexBytes(f.bytes));
  return out;
}

TEST(FrameReader, SplitsAStreamByTheLengthBytes) {
  // Empty, short, session-sized and largest payloads back to back.
  std::string longFrame = "10 00 FF";
  for (int i = 0; i < 255; ++i) longFrame += " 01";
  longFrame += " 0E";  // 0x10 + 0xFF + 255 * 1 = 0x20E
  const std::string stream =
      "03 00 00 03 "
      "FE FF 03 5A 41 4C E7 " +
      longFrame + " 02 00 04 00 00 00 00 06";

  FrameReader reader;
  const auto frames = PushAll(reader, stream, Clock::now());

  EXPECT_THAT(Hex(frames), ::testing::ElementsAre("03 00 00 03", "FE FF 03 5A 41 4C E7", longFrame,
                                                  "02 00 04 00 00 00 00 06"));
  EXPECT_EQ(frames[2].view().payload().size(), 255u);
  // No stall deadline means no partial frame is held.
  EXPECT_EQ(reader.StallDeadline(), std::nullopt) << "nothing should be left half-assembled";
}

TEST(FrameReader, JudgesTheChecksumOverEveryByteBeforeIt) {
  struct Case {
    const char* frame;
    bool good;
  } cases[] = {
      {"02 01 04 C0 D4 01 00 9C", true},
      {"02 00 04 00 00 00 00 06", true},
      {"04 00 02 60 EA 50", true},  // the sum 0x150 wraps
      {"04 00 00 04", true},
      {"FF FF 00 FE", true},
      {"04 00 02 60 EA 51", false},
      {"02 01 04 C0 D4 01 00 9B", false},
      {"FF FF 00 FF", false},
  };
  // Frames are delivered whatever their checksum, and the verdict is read from the frame. For
  // example, 02 01 04 C0 D4 01 00 sums to 0x19C, so 9C is good and 9B is not.
  for (const Case& c : cases) {
    FrameReader reader;
    const auto frames = PushAll(reader, c.frame, Clock::now());
    ASSERT_EQ(frames.size(), 1u) << c.frame;
    EXPECT_EQ(frames[0].view().checksumOk(), c.good) << c.frame;
  }
}

TEST(FrameReader, DropsAFrameThatPausesTooLongAndStartsAfresh) {
  const Clock::time_point t0 = Clock::now();
  FrameReader reader;
  EXPECT_TRUE(PushAll(reader, "02 00 04 00", t0).empty());
  // The deadline is the last byte's time plus kStallLimit, and one millisecond before it nothing
  // is dropped.
  EXPECT_EQ(reader.StallDeadline(), t0 + kStallLimit);
  EXPECT_TRUE(reader.DiscardStalled(t0 + kStallLimit - 1ms).empty());
  // A byte within the limit keeps the frame alive and moves the deadline.
  EXPECT_TRUE(PushAll(reader, "00", t0 + 200ms).empty());
  EXPECT_TRUE(reader.DiscardStalled(t0 + kStallLimit + 1ms).empty());
  // Once the deadline counted from the byte at 200 ms is reached, all five held bytes come back
  // and the reader holds nothing.
  EXPECT_EQ(HexBytes(reader.DiscardStalled(t0 + 200ms + kStallLimit)), "02 00 04 00 00");
  EXPECT_EQ(reader.StallDeadline(), std::nullopt);

  // After the drop, the next bytes are read as a new frame from its first byte.
  const auto frames = PushAll(reader, "01 00 01 00 02", t0 + 1s);
  EXPECT_THAT(Hex(frames), ::testing::ElementsAre("01 00 01 00 02"));
}

TEST(FrameReader, PacedFramesAreReadyWhenTheLineCouldHaveCarriedThem) {
  const Clock::time_point t0 = Clock::now();
  FrameReader reader(kByteTime9600);
  // Two 8-byte frames arrive in one burst: the second cannot begin before the first ends.
  const auto burst = PushAll(reader, "02 00 04 00 00 00 00 06 0C 00 04 00 00 00 00 10", t0);
  ASSERT_EQ(burst.size(), 2u);
  // Each frame is ready a whole number of byte times after the later of two instants: when the
  // previous frame was ready, or when its own first byte came. Here that gives 8 and then 16 byte
  // times from t0.
  EXPECT_EQ(burst[0].readyAt, t0 + 8 * kByteTime9600);
  EXPECT_EQ(burst[1].readyAt, t0 + 16 * kByteTime9600);

  // After the line has been idle, a frame counts from its own first byte.
  const Clock::time_point t1 = t0 + 1s;
  const auto later = PushAll(reader, "01 00 01 00 02", t1);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].readyAt, t1 + 5 * kByteTime9600);
}

TEST(FrameReader, UnpacedFramesAreReadyAtTheirLastByte) {
  const Clock::time_point t0 = Clock::now();
  FrameReader reader;
  PushAll(reader, "01 00 01", t0);
  const auto frames = PushAll(reader, "00 02", t0 + 50ms);
  ASSERT_EQ(frames.size(), 1u);
  // Without pacing, readyAt is the time of the frame's last byte, not its first.
  EXPECT_EQ(frames[0].readyAt, t0 + 50ms);
}

}  // namespace
}  // namespace zal::sim
