// The range the program accepts for each parameter, in device units: exactly the values
// that the main dialog's entries give through its conversions, the ends and one beyond.
#include <gtest/gtest.h>

#include "config/command_table.h"

namespace zal {
namespace {

struct Expected {
  std::string_view key;
  std::uint32_t min, max;  // device units, from the dialog's validated range and widths
  const char* words;
};

// 10..6000 s for the delay; for the others the largest whole entry that fits the member:
// 65 s of a 16-bit member is 65000 ms, 71582 min of a 32-bit one 4294920000 ms.
constexpr Expected kExpected[] = {
    {"ShutdownDelay", 10000, 6000000, "10 s to 6000 s"},
    {"TurnOnSettle", 0, 65535, "0 ms to 65535 ms"},
    {"TurnOffSettle", 0, 65535, "0 ms to 65535 ms"},
    {"ShortPress", 0, 65535, "0 ms to 65535 ms"},
    {"LongPress", 0, 65535, "0 ms to 65535 ms"},
    {"LowBattSettle", 0, 65000, "0 s to 65 s"},
    {"LowBattLevel", 0, 65535, "0 V to 6553.5 V"},
    {"Aux", 0, 255, "0 to 255"},
    {"BeepTime", 0, 4294967000u, "0 s to 4294967 s"},
    {"OnTimeLimit", 0, 4294920000u, "0 min to 71582 min"},
    {"MinOffTime", 0, 4294967000u, "0 s to 4294967 s"},
    {"BootTime", 0, 4294967000u, "0 s to 4294967 s"},
};

TEST(AcceptedRange, IsWhatTheDialogsEntriesGiveInDeviceUnits) {
  ASSERT_EQ(std::size(kExpected), kParameterCount);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(std::string(e.key));
    const ParameterInfo* p = FindParameter(e.key);
    ASSERT_NE(p, nullptr);
    const AcceptedRange& a = p->accepted;
    EXPECT_EQ(a.MinDevice(), e.min);
    EXPECT_EQ(a.MaxDevice(p->maxValue()), e.max);
    EXPECT_EQ(a.Words(p->maxValue()), e.words);
    EXPECT_TRUE(p->Accepts(e.min));
    EXPECT_TRUE(p->Accepts(e.max));
    if (e.min > 0) {
      EXPECT_FALSE(p->Accepts(e.min - 1));
    }
    if (e.max < p->maxValue()) {
      EXPECT_FALSE(p->Accepts(e.max + 1));
    }
    // The ends are entries of the dialog, converted as the dialog converts them.
    if (a.shown && !a.fractional) {
      EXPECT_EQ(ToDevice(static_cast<std::uint32_t>(a.MaxEntry(p->maxValue())), *a.shown), e.max);
      EXPECT_EQ(ToDevice(static_cast<std::uint32_t>(a.MinEntry()), *a.shown), e.min);
    } else if (a.shown) {
      EXPECT_EQ(ToDeviceFromFraction(a.MaxEntry(p->maxValue()), *a.shown), e.max);
    }
  }
}

// A device value that is no whole number of shown units lies between two entries: the
// dialog would show it cut, and its range counts it by its value.
TEST(AcceptedRange, ValuesBetweenEntriesCountByTheirValue) {
  const ParameterInfo& delay = *FindParameter("ShutdownDelay");
  EXPECT_FALSE(delay.Accepts(9999));
  EXPECT_TRUE(delay.Accepts(120500));
  EXPECT_FALSE(delay.Accepts(6000001));
  EXPECT_EQ(delay.accepted.Shown(120500), "120 s");
  EXPECT_EQ(FindParameter("LowBattLevel")->accepted.Shown(72), "7.2 V");
  EXPECT_EQ(FindParameter("Aux")->accepted.Shown(3), "3");
}

}  // namespace
}  // namespace zal
