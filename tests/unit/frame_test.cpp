#include "link/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "link/transact.h"
#include "scripted_port.h"

namespace zal {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Built(std::uint16_t code, const Bytes& payload) {
  const RequestFrame f = BuildRequest(code, payload);
  return {f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.size)};
}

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

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RequestFrames,
    testing::Values(
        RequestCase{"read of a 16-bit value", 0x0004, {0, 0}, {0x04, 0x00, 0x02, 0x00, 0x00, 0x06}},
        RequestCase{"write of the default delay", 258, {0xC0, 0xD4, 0x01, 0x00},
                    {0x02, 0x01, 0x04, 0xC0, 0xD4, 0x01, 0x00, 0x9C}},
        RequestCase{"read of the delay", 2, {0, 0, 0, 0}, {0x02, 0x00, 0x04, 0, 0, 0, 0, 0x06}},
        RequestCase{"empty payload: four bytes, sum of the code", 0x0004, {}, {0x04, 0x00, 0x00, 0x04}},
        RequestCase{"0xFFFF adds 0xFE, then the tag", 0xFFFF, {'Z', 'A', 'L'},
                    {0xFF, 0xFF, 0x03, 0x5A, 0x41, 0x4C, 0xE8}},
        RequestCase{"begin session", 0xFFFE, {'Z', 'A', 'L'},
                    {0xFE, 0xFF, 0x03, 0x5A, 0x41, 0x4C, 0xE7}}));

TEST(Checksum, WrapsModulo256AndIsZeroForNothing) {
  EXPECT_EQ(Checksum(Bytes{}), 0);
  EXPECT_EQ(Checksum(Bytes{0x04, 0x00, 0x02, 0x60, 0xEA}), 0x50);  // 0x150
  EXPECT_EQ(Checksum(Bytes{0xFF, 0xFF}), 0xFE);
}

TEST(RequestFrame, CarriesUpTo255PayloadBytes) {
  const Bytes payload(255, 0x01);
  const Bytes frame = Built(0x0102, payload);
  ASSERT_EQ(frame.size(), 259u);
  EXPECT_EQ(frame[2], 255);
  EXPECT_EQ(frame.back(), static_cast<std::uint8_t>(0x02 + 0x01 + 0xFF + 255));
}

struct ResponseCase {
  const char* what;
  Bytes header;  // command low, command high, length
  Bytes payload;
  std::uint8_t checksum;
  bool good;
  bool exchangeSucceeds;  // the transaction's verdict on this answer
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.what; }

class ResponseCheck : public testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseCheck, IsGoodExactlyWhenTheSumMatches) {
  const ResponseCase& c = GetParam();
  EXPECT_EQ(CheckResponse(c.header[0], c.header[1], c.header[2], c.payload, c.checksum), c.good)
      << c.what;
}

// The same answers as the program meets them: sent by a port to the transaction, whose
// verdict is the one that counts. A matching sum is a success; a wrong one, and any length
// above 8, is a "Checksum Error".
TEST_P(ResponseCheck, DecidesTheTransaction) {
  const ResponseCase& c = GetParam();
  test::Script script;
  script.response.assign(c.header.begin(), c.header.end());
  script.response.insert(script.response.end(), c.payload.begin(), c.payload.end());
  script.response.push_back(c.checksum);
  test::RecordingSink sink;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &sink;
  std::uint8_t buffer[kMaxResponsePayload] = {};
  const auto code = static_cast<std::uint16_t>(c.header[0] | c.header[1] << 8);
  EXPECT_EQ(Transact(link, 0, code, 2, buffer), c.exchangeSucceeds) << c.what;
  EXPECT_EQ(sink.shown, c.exchangeSucceeds ? std::vector<std::string>{}
                                           : std::vector<std::string>{"Checksum Error"})
      << c.what;
  EXPECT_TRUE(script.response.empty()) << "the whole answer was read";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseCheck,
    testing::Values(
        ResponseCase{"worked example 60000", {0x04, 0x00, 0x02}, {0x60, 0xEA}, 0x50, true, true},
        ResponseCase{"sum not wrapped is wrong", {0x04, 0x00, 0x02}, {0x60, 0xEA}, 0x51, false, false},
        ResponseCase{"sum one short is wrong", {0x04, 0x00, 0x02}, {0x60, 0xEA}, 0x4F, false, false},
        ResponseCase{"empty payload", {0x04, 0x00, 0x00}, {}, 0x04, true, true},
        ResponseCase{"other command field, matching sum", {0x09, 0x00, 0x00}, {}, 0x09, true, true},
        ResponseCase{"eight payload bytes", {0x02, 0x00, 0x08}, {1, 2, 3, 4, 5, 6, 7, 8}, 0x2E, true, true},
        ResponseCase{"eight payload bytes, last one off", {0x02, 0x00, 0x08}, {1, 2, 3, 4, 5, 6, 7, 9}, 0x2E,
                     false, false},
        // The sum of what was read matches, but a frame that long is never a success.
        ResponseCase{"length 9, payload not read", {0x02, 0x00, 0x09}, {}, 0x0B, true, false}));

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

TEST(Values, TakenFromTheFirstBytesOfThePayload) {
  const std::uint8_t twoOfFour[8] = {0x10, 0x27, 0, 0};
  EXPECT_EQ(GetValue(twoOfFour, 4), 10000u);  // missing high bytes are the zeros of the buffer
  const std::uint8_t fourBytes[8] = {0x60, 0xEA, 0x11, 0x22};
  EXPECT_EQ(GetValue(fourBytes, 2), 60000u);  // bytes past the width are ignored
  const std::uint8_t ffff[8] = {0xFF, 0xFF};
  EXPECT_EQ(GetValue(ffff, 2), 65535u);       // unsigned, never -1
  const std::uint8_t max32[8] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(GetValue(max32, 4), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zal
