/*
 * Small text helpers: trimming by kBlanks, ASCII case-insensitive comparison, escaping user text
 * for messages, hex listing and CR LF line ends. ControlsEscaped uses the same escape table that
 * EscapedCharacter reads back, and Shown cuts long text at a UTF-8 character boundary before
 * escaping it.
 */
#include "platform/system/text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace zal {

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  // All blanks or empty gives an empty view.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // For sized ranges ranges::equal compares lengths first; taking unsigned char keeps tolower
  // defined for bytes above 127.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

namespace {

constexpr std::pair<char, char> kNamedEscapes[] = {{'\n', 'n'}, {'\t', 't'}, {'\r', 'r'}};

}  // namespace

char EscapeLetter(char c) {
  const auto* it = std::ranges::find(kNamedEscapes, c, &std::pair<char, char>::first);
  return it == std::end(kNamedEscapes) ? 0 : it->second;
}

char EscapedCharacter(char letter) {
  const auto* it = std::ranges::find(kNamedEscapes, letter, &std::pair<char, char>::second);
  return it == std::end(kNamedEscapes) ? 0 : it->first;
}

std::string ControlsEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Named escapes come first, so a tab gives \t rather than \x09; DEL gives \x7F.
    if (const char letter = EscapeLetter(c))
      out += {'\\', letter};
    else if (u < 0x20 || u == 0x7F)
      out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
    else
      out += c;
  }
  return out;
}

std::string Shown(std::string_view text) {
  constexpr std::size_t kShownBytes = 60;
  std::size_t cut = text.size();
  if (cut > kShownBytes) {
    cut = kShownBytes;
    // Steps back over continuation bytes so the cut falls before a lead byte: if byte 60 continues
    // a character that starts at 59, cut becomes 59. text[cut] exists since the size exceeds 60.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a character
  }
  std::string out = ControlsEscaped(text.substr(0, cut));
  // The whole length is added only when text was cut: 200 bytes give the first 60 then "... (200
  // bytes)".
  if (cut < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  // Room for one added CR per 16 bytes; the string grows past that when needed.
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\nb\r\nc" becomes "a\r\nb\r\nc"; at i 0 there is no earlier byte to check.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string WithSystemLineEnds(std::string_view text) {
#ifdef _WIN32
  return WithCrLf(text);
#else
  return std::string(text);
#endif
}

}  // namespace zal
