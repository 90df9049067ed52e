// The configuration text of the core: the rule's table, and what it writes.
#include "config/config_text.h"

#include <gtest/gtest.h>

#include "../support/config_text_rules.h"

namespace zal {
namespace {

TEST(ConfigText, FollowsTheRuleOfTheTable) {
  for (const test::TextRuleCase& c : test::TextRuleCases()) {
    SCOPED_TRACE(c.what);
    const auto parsed = ParseConfigText(c.text, "t.ini");
    if (c.line == 0) {
      ASSERT_TRUE(parsed.ok()) << parsed.error().words;
      const ConfigText& t = parsed.value();
      EXPECT_EQ(t.values[0], 60000u);
      for (std::size_t i = 1; i < kParameterCount; ++i) EXPECT_FALSE(t.values[i]) << i;
      EXPECT_FALSE(t.firmwareRev);
    } else {
      ASSERT_FALSE(parsed.ok());
      const std::string& message = parsed.error().words;
      const std::string where = "t.ini, line " + std::to_string(c.line) + ": ";
      EXPECT_EQ(message.substr(0, where.size()), where) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

// The key matches in any case, as firmwarerev and FIRMWAREREV show. Index 11 is BootTime, the last
// of the twelve parameters.
TEST(ConfigText, FirmwareRevIsAnEntryOfItsOwnFirstInTheText) {
  const auto parsed = ParseConfigText("[ZAL]\nBootTime=5\nfirmwarerev=200\n", "t.ini");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value().firmwareRev, 200);
  EXPECT_EQ(parsed.value().values[11], 5u);
  const TextEntry* rev = FindTextEntry("FIRMWAREREV");
  ASSERT_NE(rev, nullptr);
  EXPECT_EQ(rev->parameter, nullptr) << "no transfer writes it";
  EXPECT_EQ(FindParameter("FirmwareRev"), nullptr);

  // With values 1 to 12, each key's value in the output is its place in the table, and FirmwareRev
  // comes right after the header.
  const std::array<std::uint32_t, kParameterCount> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(FormatConfigText(values, 9),
            "[ZAL]\nFirmwareRev=9\nShutdownDelay=1\nTurnOnSettle=2\nTurnOffSettle=3\nShortPress=4\n"
            "LongPress=5\nLowBattSettle=6\nLowBattLevel=7\nAux=8\nBeepTime=9\nOnTimeLimit=10\n"
            "MinOffTime=11\nBootTime=12\n");
}

}  // namespace
}  // namespace zal
