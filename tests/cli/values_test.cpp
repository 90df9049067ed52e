// Values as typed on the command line and in configuration files.
#include <gtest/gtest.h>

#include "support/error_words.h"
#include "values.h"

namespace zalctl {
namespace {

// One accepted NAME=VALUE, with the canonical key and the device-unit value it must give.
struct Good {
  const char* argument;
  const char* key;
  std::uint32_t value;
};

TEST(ParseAssignment, TakesDeviceUnitsAndUnitsThatFit) {
  // A bare number is taken in device units. s and min scale to ms (120s is 120000, 15min is
  // 900000, 0.25min is 15000), and V scales to tenths of a volt (7.2V is 72). Fractions pass when
  // the result is whole, names match whatever their case, leading zeros are fine, and each top
  // value (65535, 4294967295, 255) is reached exactly.
  const Good cases[] = {
      {"ShutdownDelay=120000", "ShutdownDelay", 120000},
      {"ShutdownDelay=120s", "ShutdownDelay", 120000},
      {"LongPress=4000ms", "LongPress", 4000},
      {"OnTimeLimit=15min", "OnTimeLimit", 900000},
      {"TurnOnSettle=1.5s", "TurnOnSettle", 1500},
      {"BeepTime=0.25min", "BeepTime", 15000},
      {"LowBattLevel=7.2V", "LowBattLevel", 72},
      {"LowBattLevel=7v", "LowBattLevel", 70},
      {"LowBattLevel=72", "LowBattLevel", 72},
      {"lowbattlevel=6553.5V", "LowBattLevel", 65535},
      {"TurnOnSettle=65535", "TurnOnSettle", 65535},
      {"TurnOnSettle=65.535s", "TurnOnSettle", 65535},
      {"BootTime=4294967295", "BootTime", 4294967295u},
      {"BootTime=0004294967295", "BootTime", 4294967295u},
      {"MinOffTime=0", "MinOffTime", 0},
      {"MinOffTime=5000.000", "MinOffTime", 5000},
      {"Aux=255", "Aux", 255},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.argument);
    auto r = ParseAssignment(c.argument);
    ASSERT_TRUE(r.ok()) << r.error().words;
    EXPECT_EQ(r.value().parameter->key, c.key);
    EXPECT_EQ(r.value().value, c.value);
  }
}

// One refused argument and the full message expected for it.
struct Bad {
  const char* argument;
  const char* message;
};

TEST(ParseAssignment, RefusesWithTheArgumentAndTheAllowedRange) {
  // Each message quotes the argument, gives the reason and then the range in the units the
  // parameter takes. Overflow is refused, not wrapped: 71583min is 4294980000 ms, above
  // 4294967295, and 66s is 66000, above 65535. Only digits with at most one point count as a
  // number, so 1e3, 0x10, +5 and .s are refused.
  const Bad cases[] = {
      {"ShutdownDelay", "'ShutdownDelay': expected NAME=VALUE, such as ShutdownDelay=120s"},
      {"=5", "'=5': no name before '='"},
      {"FirmwareRev=7",
       "FirmwareRev: the firmware revision is read from the device, never written"},
      {"ShutdownDelay=",
       "ShutdownDelay=: no value; ShutdownDelay takes 0 to 4294967295 ms (or in s, min)"},
      {"ShutdownDelay=-1",
       "ShutdownDelay=-1: negative; ShutdownDelay takes 0 to 4294967295 ms (or in s, min)"},
      {"ShutdownDelay=4294967296",
       "ShutdownDelay=4294967296: too large; ShutdownDelay takes 0 to 4294967295 ms (or in s, "
       "min)"},
      {"ShutdownDelay=99999999999999999999s",
       "ShutdownDelay=99999999999999999999s: too large; ShutdownDelay takes 0 to 4294967295 ms (or "
       "in s, min)"},
      {"ShutdownDelay=71583min",
       "ShutdownDelay=71583min: too large; ShutdownDelay takes 0 to 4294967295 ms (or in s, min)"},
      {"TurnOnSettle=65536",
       "TurnOnSettle=65536: too large; TurnOnSettle takes 0 to 65535 ms (or in s, min)"},
      {"TurnOnSettle=66s",
       "TurnOnSettle=66s: too large; TurnOnSettle takes 0 to 65535 ms (or in s, min)"},
      {"ShutdownDelay=7.2V",
       "ShutdownDelay=7.2V: the unit 'V' does not fit ShutdownDelay; ShutdownDelay takes 0 to "
       "4294967295 ms (or in s, min)"},
      {"LowBattLevel=7s",
       "LowBattLevel=7s: the unit 's' does not fit LowBattLevel; LowBattLevel takes 0 to 65535 "
       "tenths of a volt (or volts with V, as in 7.2V)"},
      {"LowBattLevel=7.25V",
       "LowBattLevel=7.25V: not a whole number of tenths of a volt; LowBattLevel takes 0 to 65535 "
       "tenths of a volt (or volts with V, as in 7.2V)"},
      {"TurnOnSettle=1.0005s",
       "TurnOnSettle=1.0005s: not a whole number of ms; TurnOnSettle takes 0 to 65535 ms (or in s, "
       "min)"},
      {"TurnOnSettle=1.5",
       "TurnOnSettle=1.5: not a whole number of ms; TurnOnSettle takes 0 to 65535 ms (or in s, "
       "min)"},
      {"Aux=256", "Aux=256: too large; Aux takes 0 to 255, without a unit"},
      {"Aux=1s", "Aux=1s: the unit 's' does not fit Aux; Aux takes 0 to 255, without a unit"},
      {"Aux=0.5", "Aux=0.5: not a whole number; Aux takes 0 to 255, without a unit"},
      {"BeepTime=abc",
       "BeepTime=abc: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
      {"BeepTime=1.2.3s",
       "BeepTime=1.2.3s: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
      {"BeepTime=1e3",
       "BeepTime=1e3: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
      {"BeepTime=0x10",
       "BeepTime=0x10: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
      {"BeepTime=+5",
       "BeepTime=+5: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
      {"BeepTime=.s",
       "BeepTime=.s: not a number; BeepTime takes 0 to 4294967295 ms (or in s, min)"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.argument);
    auto r = ParseAssignment(c.argument);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().words, c.message);
  }
}

TEST(ParseAssignment, AnUnknownNameListsTheNames) {
  auto r = ParseAssignment("ShutDelay=5");
  ASSERT_FALSE(r.ok());
  // With no near name, ParseAssignment lists every writable name. FirmwareRev is left out, since
  // it is refused as never written.
  EXPECT_EQ(r.error().words,
            "'ShutDelay': no such parameter; the names are ShutdownDelay TurnOnSettle "
            "TurnOffSettle ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime "
            "OnTimeLimit MinOffTime BootTime");
}

// One assignment, where it came from, and what the range check must say about it.
struct Judged {
  const char* argument;  // NAME=VALUE as set takes it
  const char* file;      // the configuration file it came from; empty for set
  const char* message;   // empty: the program would write it
};

// Each value beside its range: just in, just out, a bare number against one with a unit,
// from set and from a file.
TEST(OutOfRange, JudgesTheValueByTheRangeTheProgramAccepts) {
  // ShutdownDelay must be 10000 to 6000000 ms, so 9999 is just out and 10000 just in. A hint
  // appears only when another reading fits: 90 from set suggests 90s; from a file, which gives
  // milliseconds, it suggests 90000. 9999s would be 9999000 ms, still too large, so 9999 gets
  // none. OnTimeLimit's 71582min is 4294920000 ms, and BootTime's 4294967s is 4294967000.
  const Judged cases[] = {
      {"ShutdownDelay=90", "",
       "ShutdownDelay=90 is 90 ms (a bare number is in milliseconds); the delay must be 10 s to "
       "6000 s: did you mean 90s?"},
      {"ShutdownDelay=10s", "", ""},
      {"ShutdownDelay=10000", "", ""},
      {"ShutdownDelay=9999", "",
       "ShutdownDelay=9999 is 9999 ms (a bare number is in milliseconds); the delay must be 10 s "
       "to "
       "6000 s"},
      {"ShutdownDelay=9.999s", "",
       "ShutdownDelay=9.999s is 9999 ms; the delay must be 10 s to 6000 s"},
      {"ShutdownDelay=6000s", "", ""},
      {"ShutdownDelay=6000.001s", "",
       "ShutdownDelay=6000.001s is 6000001 ms; the delay must be 10 s to 6000 s"},
      {"ShutdownDelay=101min", "",
       "ShutdownDelay=101min is 6060000 ms; the delay must be 10 s to 6000 s"},
      {"ShutdownDelay=0", "",
       "ShutdownDelay=0 is 0 ms (a bare number is in milliseconds); the delay must be 10 s to 6000 "
       "s"},
      {"ShutdownDelay=90", "rack3.ini",
       "rack3.ini: ShutdownDelay=90 is 90 ms (a configuration file gives milliseconds); the delay "
       "must be 10 s to 6000 s: did you mean 90000?"},
      {"ShutdownDelay=120000", "rack3.ini", ""},
      {"LowBattSettle=65000", "", ""},
      {"LowBattSettle=65001", "",
       "LowBattSettle=65001 is 65001 ms (a bare number is in milliseconds); the low-battery "
       "settling time must be 0 s to 65 s"},
      {"LowBattSettle=30", "", ""},
      {"TurnOnSettle=65535", "", ""},
      {"OnTimeLimit=71582min", "", ""},
      {"OnTimeLimit=4294920001", "",
       "OnTimeLimit=4294920001 is 4294920001 ms (a bare number is in milliseconds); the on-time "
       "limit must be 0 min to 71582 min"},
      {"BootTime=4294967s", "", ""},
      {"BootTime=4294967001", "",
       "BootTime=4294967001 is 4294967001 ms (a bare number is in milliseconds); the boot time "
       "must "
       "be 0 s to 4294967 s"},
      {"LowBattLevel=6553.5V", "", ""},
      {"Aux=255", "", ""},
  };
  for (const Judged& c : cases) {
    SCOPED_TRACE(c.argument);
    auto r = ParseAssignment(c.argument);
    ASSERT_TRUE(r.ok()) << r.error().words;
    const Assignment& a = r.value();
    const std::string_view argument = c.argument;
    // The value passes as typed, taken after the first '=', so the message can quote it and tell a
    // bare number from one with a unit. An empty file means it came from set.
    const auto why =
        OutOfRange(*a.parameter, a.value, argument.substr(argument.find('=') + 1), c.file);
    // Words turns the result into text, which is empty for a value in range.
    EXPECT_EQ(zal::test::Words(why), c.message);
  }
}

}  // namespace
}  // namespace zalctl
