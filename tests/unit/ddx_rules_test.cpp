// The framework's rules for number fields and the main dialog's threshold in volts: pure
// functions, checked without widgets or a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "config/device_units.h"
#include "framework/ddx_rules.h"

namespace zal {
namespace {

// One row of a parse table: a label for the failure trace, the text typed, and the value expected,
// where an empty optional means the text must be rejected.
template <typename T>
struct ParseCase {
  const char* what;
  std::string text;
  std::optional<T> expected;
};

template <typename T>
void ExpectParses(const ParseCase<T>& c, std::optional<T> got) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(got, c.expected);
}

// "0" is accepted but "-0" is refused. Only the first 31 characters are read. "1" plus 30 blanks
// plus "x" is 32 characters, so the x is never seen and the result is 1. With 29 blanks the x is
// the 31st character and the text is refused.
TEST(DdxRules, ParseIntTakesASignedDecimalWithinInt) {
  using R = std::optional<int>;
  const ParseCase<int> cases[] = {
      {"digits", "42", R(42)},
      {"negative", "-42", R(-42)},
      {"plus", "+42", R(42)},
      {"blanks around", " \t42 \t", R(42)},
      {"zero", "0", R(0)},
      {"leading zeros", "007", R(7)},
      {"minus zero", "-0", R()},
      {"empty", "", R()},
      {"blanks only", "   ", R()},
      {"trailing letter", "12a", R()},
      {"blank inside", "1 2", R()},
      {"sign apart", "- 5", R()},
      {"hex", "0x10", R()},
      {"decimal point", "1.0", R()},
      {"int max", "2147483647", R(2147483647)},
      {"int min", "-2147483648", R(std::numeric_limits<int>::min())},
      {"above int", "2147483648", R()},
      {"arabic-indic digit", "\u0663", R()},
      // Only the first 31 characters count: what follows them is never seen.
      {"junk after 31", "1" + std::string(30, ' ') + "x", R(1)},
      {"junk within 31", "1" + std::string(29, ' ') + "x", R()},
  };
  for (const auto& c : cases) ExpectParses(c, ddx::ParseInt(c.text));
}

// Unlike ParseInt, ParseDWord accepts no sign on zero: "0" and " 0" give 0, but "+0" and "-0" are
// refused. The 31-character cut holds here too: 31 zeros followed by 5 reads only the zeros and
// gives 0.
TEST(DdxRules, ParseDWordTakesAnUnsignedDecimalWithin32Bits) {
  using R = std::optional<std::uint32_t>;
  const ParseCase<std::uint32_t> cases[] = {
      {"digits", "120", R(120)},
      {"plus", "+120", R(120)},
      {"blanks around", "  120\t", R(120)},
      {"zero", "0", R(0)},
      {"zeros", "000", R(0)},
      {"leading zeros", "007", R(7)},
      {"blank then zero", " 0", R(0)},
      {"negative", "-5", R()},
      {"minus zero", "-0", R()},
      {"plus zero", "+0", R()},
      {"empty", "", R()},
      {"letters", "abc", R()},
      {"trailing letter", "12a", R()},
      {"unit typed", "120s", R()},
      {"decimal", "1.5", R()},
      {"largest", "4294967295", R(4294967295u)},
      {"beyond 32 bits", "4294967296", R()},
      {"far beyond", "99999999999999999999", R()},
      {"long zeros cut at 31", std::string(31, '0') + "5", R(0)},
      // Entries that a user types or pastes into the dialog's integer fields.
      {"blank inside", "10 00", R()},
      {"minus one", "-1", R()},
      {"unit after the number", "240s", R()},
      {"10,000 digits", std::string(10000, '1'), R()},
      {"a NUL inside", std::string("6") + '\0' + "0", R()},
      {"a line feed after", "60\n", R()},
      {"a carriage return before", "\r60", R()},
      {"an escape sequence", "\x1b[2J", R()},
      {"fullwidth digits", "\uff16\uff10", R()},
      {"Arabic-Indic digits", "\u0666\u0660", R()},
      {"a no-break space before", "\u00a060", R()},
      {"a minus sign", "\u22125", R()},
      {"an emoji", "\U0001F600", R()},
      {"an exponent", "1e3", R()},
  };
  for (const auto& c : cases) ExpectParses(c, ddx::ParseDWord(c.text));
}

// A number may start or end with its point and may carry an exponent (75e-1 is 7.5). Infinities,
// NaN, hex floats, commas and out-of-range exponents are refused.
TEST(DdxRules, ParseDoubleTakesAFiniteDecimalNumber) {
  using R = std::optional<double>;
  const ParseCase<double> cases[] = {
      {"integer", "7", R(7.0)},
      {"decimal", "11.5", R(11.5)},
      {"negative", "-1.5", R(-1.5)},
      {"plus", "+2", R(2.0)},
      {"point first", ".5", R(0.5)},
      {"point last", "5.", R(5.0)},
      {"exponent", "75e-1", R(7.5)},
      {"exponent sign", "2.5E+3", R(2500.0)},
      {"blanks around", " 7.2\t", R(7.2)},
      {"zero", "0", R(0.0)},
      {"zero point zero", "0.0", R(0.0)},
      // Zero is taken only when the text begins with the digit 0.
      {"point zero", ".0", R()},
      {"minus zero", "-0.0", R()},
      {"underflow to zero", "1e-400", R()},
      {"empty", "", R()},
      {"point only", ".", R()},
      {"comma", "7,5", R()},
      {"exponent without digits", "1e", R()},
      {"trailing letter", "7V", R()},
      {"inf", "inf", R()},
      {"nan", "nan", R()},
      {"hex float", "0x1p3", R()},
      {"overflow", "1e400", R()},
      // Entries that a user pastes into the dialog's threshold field.
      {"10,000 letters", std::string(10000, 'x'), R()},
      {"an Arabic decimal separator", "7\u066b5", R()},
  };
  for (const auto& c : cases) ExpectParses(c, ddx::ParseDouble(c.text));
}

// Up to fifteen significant digits with trailing zeros dropped. So 7.19 comes back as typed rather
// than with binary noise, and 1/3 stops at fifteen 3s.
TEST(DdxRules, FormatDoubleWritesUpToFifteenDigits) {
  const struct {
    const char* what;
    double value;
    const char* text;
  } cases[] = {
      {"whole", 7.0, "7"},
      {"one decimal", 11.5, "11.5"},
      {"largest", 6553.5, "6553.5"},
      {"zero", 0.0, "0"},
      {"typed decimals kept", 7.19, "7.19"},
      {"fifteen digits", 1.0 / 3.0, "0.333333333333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ddx::FormatDouble(c.value), c.text);
  }
}

// Each bound is written the way FormatDouble writes a value: 0.0 appears as "0" and 6553.5 stays
// as it is.
TEST(DdxRules, RangePromptsNameTheBounds) {
  EXPECT_EQ(ddx::PromptDWordRange(10, 6000), "Please enter an integer between 10 and 6000.");
  EXPECT_EQ(ddx::PromptDWordRange(0, 4294967), "Please enter an integer between 0 and 4294967.");
  EXPECT_EQ(ddx::PromptDoubleRange(0.0, 6553.5), "Please enter a number between 0 and 6553.5.");
}

// The threshold, kept in tenths of a volt, as the dialog shows it in volts.
TEST(DialogThreshold, ShownInVolts) {
  // Three tenths has no exact binary form. Fifteen digits are still few enough to hide the error,
  // so 0.3 is shown rather than a long tail.
  const struct {
    const char* what;
    std::uint32_t tenths;
    const char* shown;
  } cases[] = {
      {"default", 70, "7"},           {"one decimal", 115, "11.5"},
      {"largest", 65535, "6553.5"},   {"zero", 0, "0"},
      {"one tenth", 1, "0.1"},        {"three tenths, inexact in binary", 3, "0.3"},
      {"seven point two", 72, "7.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The device value is converted from tenths into volts as a double, then formatted. For
    // example, 115 becomes 11.5, which is shown as "11.5".
    EXPECT_EQ(ddx::FormatDouble(ToShownFraction(c.tenths, kVolts)), c.shown);
  }
}

// The volts are scaled to tenths and the fraction is dropped: 7.19 gives 71.9, which becomes 71,
// and 0.09 gives 0. Yet 0.3 and 0.7 must still give exactly 3 and 7, so the cut may never land one
// below a tenth that was meant.
TEST(DialogThreshold, TakenInTenthsCutNotRounded) {
  const struct {
    const char* what;
    double volts;
    std::uint32_t tenths;
  } cases[] = {
      {"one decimal", 7.2, 72},   {"decimals cut", 7.19, 71}, {"three tenths", 0.3, 3},
      {"seven tenths", 0.7, 7},   {"largest", 6553.5, 65535}, {"zero", 0.0, 0},
      {"below a tenth", 0.09, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToDeviceFromFraction(c.volts, kVolts), c.tenths);
  }
}

// Every threshold the device can hold survives being shown and read back: the dialog's
// conversion, shown with 15 digits, read, and converted back.
TEST(DialogThreshold, EveryTenthRoundTripsThroughTheField) {
  // All 65536 device values are tried. ASSERT stops at the first value that fails instead of
  // reporting thousands of them.
  for (std::uint32_t tenths = 0; tenths <= 65535; ++tenths) {
    const std::string shown = ddx::FormatDouble(ToShownFraction(tenths, kVolts));
    const std::optional<double> read = ddx::ParseDouble(shown);
    ASSERT_TRUE(read) << shown;
    ASSERT_EQ(ToDeviceFromFraction(*read, kVolts), tenths)
        << tenths << " tenths shown as " << shown;
    // What a user types with one decimal gives that many tenths too.
    const std::string typed = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    // The typed form always has one decimal: 70 is typed as "7.0" and 65535 as "6553.5".
    const std::optional<double> typedValue = ddx::ParseDouble(typed);
    ASSERT_TRUE(typedValue) << typed;
    ASSERT_EQ(ToDeviceFromFraction(*typedValue, kVolts), tenths) << typed;
  }
}

}  // namespace
}  // namespace zal
