/*
 * Tests the frame layer against worked bytes. A request is built as the code's low byte, the
 * code's high byte, a payload length, the payload and a checksum, where the checksum is the sum
 * modulo 256 of every byte before it. Received bytes are read field by field through FrameView.
 * The same bytes are then fed through a scripted port to Transact, whose verdict and shown message
 * are checked separately, since the two can differ. PutValue and GetValue are checked for
 * little-endian values at their width.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "link/transact.h"
#include "support/scripted_port.h"

namespace zal {
namespace {

using Bytes = std::vector<std::uint8_t>;

// BuildFrame returns a fixed buffer together with a size. Only the first f.size bytes belong to
// the frame.
Bytes Built(std::uint16_t code, const Bytes& payload) {
  const Frame f = BuildFrame(code, payload);
  return {f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.size)};
}

// One request to build: its code, its payload and the exact frame expected.
struct RequestCase {
  const char* what;
  std::uint16_t code;
  Bytes payload;
  Bytes frame;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.what; }

class RequestFrames : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestFrames, AreCodeLengthPayloadChecksum) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(Built(c.code, c.payload), c.frame) << c.what;
}

// Worked sums: 04+00+02+00+00 = 06. For 0xFFFF, FF+FF = 0x1FE, which keeps 0xFE; adding 0x03,
// 0x5A, 0x41 and 0x4C gives 0x1E8, which keeps 0xE8. The code 0xFFFE is one lower, so its checksum
// is 0xE7.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RequestFrames,
    testing::Values(
        RequestCase{"read of a 16-bit value", 0x0004, {0, 0}, {0x04, 0x00, 0x02, 0x00, 0x00, 0x06}},
        RequestCase{"write of the default delay",
                    258,
                    {0xC0, 0xD4, 0x01, 0x00},
                    {0x02, 0x01, 0x04, 0xC0, 0xD4, 0x01, 0x00, 0x9C}},
        RequestCase{"read of the delay", 2, {0, 0, 0, 0}, {0x02, 0x00, 0x04, 0, 0, 0, 0, 0x06}},
        RequestCase{
            "empty payload: four bytes, sum of the code", 0x0004, {}, {0x04, 0x00, 0x00, 0x04}},
        RequestCase{"0xFFFF adds 0xFE, then the tag",
                    0xFFFF,
                    {'Z', 'A', 'L'},
                    {0xFF, 0xFF, 0x03, 0x5A, 0x41, 0x4C, 0xE8}},
        RequestCase{
            "begin session", 0xFFFE, {'Z', 'A', 'L'}, {0xFE, 0xFF, 0x03, 0x5A, 0x41, 0x4C, 0xE7}}));

// 0x04+0x00+0x02+0x60+0xEA is 0x150. Only the low byte, 0x50, is kept.
TEST(Checksum, WrapsModulo256AndIsZeroForNothing) {
  EXPECT_EQ(Checksum(Bytes{}), 0);
  EXPECT_EQ(Checksum(Bytes{0x04, 0x00, 0x02, 0x60, 0xEA}), 0x50);  // 0x150
  EXPECT_EQ(Checksum(Bytes{0xFF, 0xFF}), 0xFE);
}

// The length field is one byte, so 255 is the largest payload. The frame is 4 + 255 = 259 bytes,
// and its checksum is the code bytes plus the length plus 255 ones, modulo 256.
TEST(Frame, CarriesUpTo255PayloadBytes) {
  const Bytes payload(255, 0x01);
  const Bytes frame = Built(0x0102, payload);
  ASSERT_EQ(frame.size(), 259u);
  EXPECT_EQ(frame[2], 255);
  EXPECT_EQ(frame.back(), static_cast<std::uint8_t>(0x02 + 0x01 + 0xFF + 255));
}

// One received buffer: the fields FrameView is expected to show, whether its checksum holds, and
// what Transact makes of the same bytes.
struct ResponseCase {
  const char* what;
  Bytes bytes;  // as received
  bool complete;
  std::uint16_t code;
  std::uint8_t length;
  Bytes payload;
  std::uint8_t checksum;
  bool good;
  ExchangeOutcome exchange;  ///< the transaction's verdict on these bytes as an answer
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.what; }

class ReceivedFrames : public testing::TestWithParam<ResponseCase> {};

// complete() requires the buffer's size to be exactly what the length announces. Fields that lie
// past a short buffer read as 0.
TEST_P(ReceivedFrames, ShowTheirFieldsAndAreGoodExactlyWhenWholeAndTheSumMatches) {
  const ResponseCase& c = GetParam();
  const FrameView v(c.bytes);
  EXPECT_EQ(v.complete(), c.complete);
  EXPECT_EQ(v.code(), c.code);
  EXPECT_EQ(v.length(), c.length);
  EXPECT_EQ(Bytes(v.payload().begin(), v.payload().end()), c.payload);
  EXPECT_EQ(v.checksum(), c.checksum);
  EXPECT_EQ(v.checksumOk(), c.good);
}

// The same bytes as the program meets them: sent by a port to the transaction, whose
// verdict is the one that counts. It reads a frame's pieces as the length announces them,
// so a byte beyond the frame is never read, and a length above 8 is never a success.
TEST_P(ReceivedFrames, DecideTheTransaction) {
  const ResponseCase& c = GetParam();
  test::Script script;
  script.response.assign(c.bytes.begin(), c.bytes.end());
  test::RecordingSink sink;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &sink;
  // The buffer holds the largest payload a response may bring.
  std::uint8_t buffer[kMaxResponsePayload] = {};
  EXPECT_EQ(Transact(link, 0, 4, 2, buffer), c.exchange == ExchangeOutcome::Success);
  // A read error shows "Read Error", a checksum error shows "Checksum Error", and any other
  // outcome shows nothing.
  const std::vector<std::string> shown =
      c.exchange == ExchangeOutcome::ReadError       ? std::vector<std::string>{"Read Error"}
      : c.exchange == ExchangeOutcome::ChecksumError ? std::vector<std::string>{"Checksum Error"}
                                                     : std::vector<std::string>{};
  EXPECT_EQ(sink.shown, shown);
}

// FrameView and Transact can disagree. One byte more than announced is incomplete for FrameView,
// but Transact never reads that byte and succeeds. A length of 9 with its byte happening to equal
// the running sum, 02+00+09 = 0B, still fails with a checksum error. A frame cut short in its
// payload is a read error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedFrames,
    testing::Values(ResponseCase{"worked example 60000",
                                 {0x04, 0x00, 0x02, 0x60, 0xEA, 0x50},
                                 true,
                                 4,
                                 2,
                                 {0x60, 0xEA},
                                 0x50,
                                 true,
                                 ExchangeOutcome::Success},
                    ResponseCase{"sum not wrapped is wrong",
                                 {0x04, 0x00, 0x02, 0x60, 0xEA, 0x51},
                                 true,
                                 4,
                                 2,
                                 {0x60, 0xEA},
                                 0x51,
                                 false,
                                 ExchangeOutcome::ChecksumError},
                    ResponseCase{"sum one short is wrong",
                                 {0x04, 0x00, 0x02, 0x60, 0xEA, 0x4F},
                                 true,
                                 4,
                                 2,
                                 {0x60, 0xEA},
                                 0x4F,
                                 false,
                                 ExchangeOutcome::ChecksumError},
                    ResponseCase{"empty payload",
                                 {0x04, 0x00, 0x00, 0x04},
                                 true,
                                 4,
                                 0,
                                 {},
                                 0x04,
                                 true,
                                 ExchangeOutcome::Success},
                    ResponseCase{"high code byte",
                                 {0xFE, 0xFF, 0x00, 0xFD},
                                 true,
                                 0xFFFE,
                                 0,
                                 {},
                                 0xFD,
                                 true,
                                 ExchangeOutcome::Success},
                    ResponseCase{"eight payload bytes",
                                 {0x02, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8, 0x2E},
                                 true,
                                 2,
                                 8,
                                 {1, 2, 3, 4, 5, 6, 7, 8},
                                 0x2E,
                                 true,
                                 ExchangeOutcome::Success},
                    ResponseCase{"eight payload bytes, the last one off",
                                 {0x02, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 9, 0x2E},
                                 true,
                                 2,
                                 8,
                                 {1, 2, 3, 4, 5, 6, 7, 9},
                                 0x2E,
                                 false,
                                 ExchangeOutcome::ChecksumError},
                    // The byte after the length equals the sum of the three before it, modulo 256.
                    ResponseCase{"length 9, payload not there",
                                 {0x02, 0x00, 0x09, 0x0B},
                                 false,
                                 2,
                                 9,
                                 {0x0B},
                                 0,
                                 false,
                                 ExchangeOutcome::ChecksumError},
                    ResponseCase{"length 255, payload not there",
                                 {0x02, 0x00, 0xFF, 0x01},
                                 false,
                                 2,
                                 255,
                                 {0x01},
                                 0,
                                 false,
                                 ExchangeOutcome::ChecksumError},
                    ResponseCase{"cut short in the payload",
                                 {0x02, 0x00, 0x04, 0x60},
                                 false,
                                 2,
                                 4,
                                 {0x60},
                                 0,
                                 false,
                                 ExchangeOutcome::ReadError},
                    ResponseCase{"one byte more than announced",
                                 {0x04, 0x00, 0x00, 0x04, 0x00},
                                 false,
                                 4,
                                 0,
                                 {},
                                 0,
                                 false,
                                 ExchangeOutcome::Success},
                    ResponseCase{"only the code",
                                 {0x0A, 0x01},
                                 false,
                                 0x010A,
                                 0,
                                 {},
                                 0,
                                 false,
                                 ExchangeOutcome::ReadError},
                    ResponseCase{
                        "nothing", {}, false, 0, 0, {}, 0, false, ExchangeOutcome::ReadError}));

// Values are written low byte first at the given width: 120000 is 0x0001D4C0, which is written as
// C0 D4 01 00.
TEST(Values, LittleEndianAtTheirWidth) {
  std::uint8_t buf[8] = {};
  PutValue(buf, 120000, 4);
  EXPECT_EQ(Bytes(buf, buf + 4), (Bytes{0xC0, 0xD4, 0x01, 0x00}));
  PutValue(buf, 10000, 2);
  EXPECT_EQ(Bytes(buf, buf + 2), (Bytes{0x10, 0x27}));
  PutValue(buf, 70, 2);
  EXPECT_EQ(Bytes(buf, buf + 2), (Bytes{0x46, 0x00}));
  PutValue(buf, 1, 1);
  EXPECT_EQ(buf[0], 1);
}

// Values are read from the first width bytes of the buffer, low byte first, as unsigned numbers:
// 0x60 0xEA gives 0xEA60, which is 60000.
TEST(Values, TakenFromTheFirstBytesOfThePayload) {
  const std::uint8_t twoOfFour[8] = {0x10, 0x27, 0, 0};
  EXPECT_EQ(GetValue(twoOfFour, 4), 10000u);  // missing high bytes are the zeros of the buffer
  const std::uint8_t fourBytes[8] = {0x60, 0xEA, 0x11, 0x22};
  EXPECT_EQ(GetValue(fourBytes, 2), 60000u);  // bytes past the width are ignored
  const std::uint8_t ffff[8] = {0xFF, 0xFF};
  EXPECT_EQ(GetValue(ffff, 2), 65535u);  // unsigned, never -1
  const std::uint8_t max32[8] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(GetValue(max32, 4), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zal
