#include "framework/ddx_rules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/translation.h"

namespace zal::ddx {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The part of a field's text that the framework looks at, with the blanks around it
// removed, and whether it began with the digit 0.
struct Trimmed {
  std::string text;
  bool startsWithZero = false;
};

// The first kMaxFieldChars characters of UTF-8 `field`, counted in UTF-16 code units as
// the window system counts them, each non-ASCII character kept as a '?'.
std::string FirstChars(const std::string& field) {
  std::string s;
  int units = 0;
  for (std::size_t i = 0; i < field.size();) {
    const unsigned char lead = static_cast<unsigned char>(field[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    const int need = length == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    if (units + need > kMaxFieldChars) {
      if (units < kMaxFieldChars) s += '?';  // the pair's first half, which is no digit
      break;
    }
    units += need;
    // Only ASCII can be part of a number; anything else makes the entry invalid, so it
    // is enough to keep it as a character that is neither blank nor digit.
    s += lead < 0x80 ? char(lead) : '?';
    i += length;
  }
  return s;
}

Trimmed Trim(const std::string& field) {
  const std::string s = FirstChars(field);
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return {s.substr(b, e - b), b < s.size() && s[b] == '0'};
}

// Digits with an optional leading sign; nullopt when anything else is there or the
// magnitude exceeds `limit`.
std::optional<std::uint64_t> Magnitude(std::string_view digits, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + std::uint64_t(c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int> ParseInt(const std::string& text) {
  const Trimmed t = Trim(text);
  std::string_view s = t.text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<int>::max()) + 1
                                       : std::numeric_limits<int>::max();
  const auto magnitude = Magnitude(s, limit);
  if (!magnitude) return std::nullopt;
  if (*magnitude == 0 && !t.startsWithZero) return std::nullopt;
  return negative ? int(-std::int64_t(*magnitude)) : int(*magnitude);
}

std::optional<std::uint32_t> ParseDWord(const std::string& text) {
  const Trimmed t = Trim(text);
  std::string_view s = t.text;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  const auto magnitude = Magnitude(s, std::numeric_limits<std::uint32_t>::max());
  if (!magnitude) return std::nullopt;
  if (*magnitude == 0 && !t.startsWithZero) return std::nullopt;
  return std::uint32_t(*magnitude);
}

std::optional<double> ParseDouble(const std::string& text) {
  const Trimmed t = Trim(text);
  const std::string& s = t.text;
  // [sign] digits [. digits] [(e|E) [sign] digits], at least one mantissa digit.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expDigits = j;
    while (j < s.size() && IsDigit(s[j])) ++j;
    if (j == expDigits) return std::nullopt;
    i = j;
  }
  if (i != s.size()) return std::nullopt;

  // from_chars takes no '+'; the sign is put back afterwards.
  const bool negative = s[0] == '-';
  double value = 0.0;
  const char* first = s.data() + mantissa;
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  if (value == 0.0 && !t.startsWithZero) return std::nullopt;
  return negative ? -value : value;
}

std::string FormatInt(int value) { return std::to_string(value); }

std::string FormatDWord(std::uint32_t value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string PromptInt() { return Tr("Please enter an integer."); }
std::string PromptDWord() { return Tr("Please enter a positive integer."); }
std::string PromptDouble() { return Tr("Please enter a number."); }

std::string PromptDWordRange(std::uint32_t minVal, std::uint32_t maxVal) {
  return TrFormat("Please enter an integer between %1 and %2.",
                  {FormatDWord(minVal), FormatDWord(maxVal)});
}

std::string PromptDoubleRange(double minVal, double maxVal) {
  return TrFormat("Please enter a number between %1 and %2.",
                  {FormatDouble(minVal), FormatDouble(maxVal)});
}

}  // namespace zal::ddx
