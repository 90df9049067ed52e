/*
 * Tests the fault rules. ParseFaultRule reads KIND:CODE text, and the help example for each
 * FaultTable entry is checked to parse. ApplyFaults takes a list of rules and a context (request
 * code, late delay, narrow limit, request bytes) and rewrites a Transmission in place, returning
 * the kinds it applied. A parameterized test runs every entry of kFaultCases through one rule, and
 * a last test fixes how several rules combine.
 */
#include "device/faults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fault_cases.h"
#include "support/hex.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;
using test::HexBytes;
using test::ParseHexBytes;

TEST(FaultRules, ParseKindAndCode) {
  struct Case {
    const char* text;
    FaultKind kind;
    std::optional<std::uint16_t> code;
  } cases[] = {
      {"silent:2", FaultKind::Silent, 2},
      {"bad-checksum:0xFFFE", FaultKind::BadChecksum, 0xFFFE},
      {"short:0X10f", FaultKind::Short, 0x10F},
      {"wrong-code:65535", FaultKind::WrongCode, 65535},
      {"forget:all", FaultKind::Forget, std::nullopt},
      {"hangup:0", FaultKind::Hangup, 0},
      {"narrow:15", FaultKind::Narrow, 15},
      {"echo:all", FaultKind::Echo, std::nullopt},
  };
  // Codes are accepted in decimal or in hex with 0x or 0X and either letter case. "all" gives no
  // code, which makes the rule apply to every request code.
  for (const Case& c : cases) {
    const auto rule = ParseFaultRule(c.text);
    ASSERT_TRUE(rule.ok()) << c.text << ": " << rule.error().words;
    EXPECT_EQ(rule.value(), (FaultRule{c.kind, c.code})) << c.text;
  }
}

TEST(FaultRules, RefuseWhatTheyCannotRead) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"silent", "KIND:CODE"},
      {"loud:2", "unknown fault kind"},
      {"silent:", "0 to 65535"},
      {"silent:65536", "0 to 65535"},
      {"silent:-1", "0 to 65535"},
      {"silent:0x", "0 to 65535"},
      {"silent:2x", "0 to 65535"},
      {"silent:0x10000", "0 to 65535"},
      {"late=300:2", "unknown fault kind"},
  };
  // An empty code, a sign, a bare 0x, trailing letters or a value past 65535 fail with the range
  // message. An '=' inside the kind makes the whole kind unknown.
  for (const Case& c : cases) {
    const auto rule = ParseFaultRule(c.text);
    ASSERT_FALSE(rule.ok()) << c.text;
    EXPECT_THAT(rule.error().words, ::testing::HasSubstr(c.message)) << c.text;
  }
}

TEST(FaultRules, TheHelpExamplesAreValidRulesOfTheirOwnKind) {
  // Each help example must parse to its own kind, so the help text cannot drift from the parser.
  for (const FaultInfo& f : FaultTable()) {
    const auto rule = ParseFaultRule(f.example);
    ASSERT_TRUE(rule.ok()) << f.example << ": " << rule.error().words;
    EXPECT_EQ(rule.value().kind, f.kind) << f.example;
  }
}

class FaultTransformation : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTransformation, ChangesTheAnswerAsDescribed) {
  const FaultCase& c = GetParam();
  const std::vector<FaultRule> rules = {ParseFaultRule(c.rule).value()};
  Transmission t;
  t.bytes = ParseHexBytes(c.answer);
  const std::vector<std::uint8_t> request =
      c.request ? ParseHexBytes(c.request) : std::vector<std::uint8_t>{};
  // The 700 ms late delay matches the firstByteDelay the late cases expect. A case without a
  // request gets empty request bytes.
  const auto applied = ApplyFaults(rules, {c.code, 700ms, c.narrowBytes, request}, t);

  EXPECT_EQ(applied, std::vector<FaultKind>{rules[0].kind});
  EXPECT_EQ(HexBytes(t.bytes), c.sent);
  EXPECT_EQ(t.firstByteDelay, c.firstByteDelay);
  EXPECT_EQ(t.byteGap, c.byteGap);
  EXPECT_EQ(t.hangUpAfter, c.hangUpAfter);
  EXPECT_EQ(t.keepWrite, c.keepWrite);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FaultTransformation, ::testing::ValuesIn(kFaultCases));

TEST(FaultRules, ApplyOnlyToTheirCodeAndInTheOrderGiven) {
  const auto rules = [](std::initializer_list<const char*> texts) {
    std::vector<FaultRule> out;
    for (const char* t : texts) out.push_back(ParseFaultRule(t).value());
    return out;
  };
  const auto send = [](const std::vector<FaultRule>& r, std::uint16_t code, const char* answer) {
    Transmission t;
    t.bytes = ParseHexBytes(answer);
    ApplyFaults(r, {code, kDefaultLateDelay, kDefaultNarrowBytes, {}}, t);
    return HexBytes(t.bytes);
  };

  const auto trailingThenWrong = rules({"trailing:all", "bad-checksum:2"});
  const auto wrongThenTrailing = rules({"bad-checksum:2", "trailing:all"});
  // Rules apply in the order given. With trailing first, the noise is appended and bad-checksum
  // then bumps the last byte, which is now the noise's final 3C, to 3D. In the other order, the
  // real checksum becomes 9C before the noise is appended.
  EXPECT_EQ(send(trailingThenWrong, 2, kRead), "02 00 04 C0 D4 01 00 9B A5 5A 3D");
  EXPECT_EQ(send(wrongThenTrailing, 2, kRead), "02 00 04 C0 D4 01 00 9C A5 5A 3C");
  // On code 1 only trailing:all matches, so the checksum is left alone.
  EXPECT_EQ(send(wrongThenTrailing, 1, "01 00 01 07 09"), "01 00 01 07 09 A5 5A 3C");
  // A rule for code 4 leaves an answer to code 2 untouched.
  EXPECT_EQ(send(rules({"silent:4"}), 2, kRead), kRead);
}

}  // namespace
}  // namespace zal::sim
