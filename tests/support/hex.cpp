/*
 * Turns text such as "02 00 04 C0" into bytes, two digits to a byte, skipping whitespace only
 * between pairs.
 */
#include "support/hex.h"

#include <cctype>
#include <stdexcept>

namespace zal::test {

std::vector<std::uint8_t> ParseHexBytes(std::string_view text) {
  const auto digit = [text](char c) {
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      throw std::invalid_argument("not hexadecimal bytes: " + std::string(text));
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
  };
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // A lone last digit throws here; a space inside a pair, as in "0 2", reaches digit and throws
    // as not hexadecimal.
    if (i + 1 >= text.size()) throw std::invalid_argument("odd hex digit in: " + std::string(text));
    bytes.push_back(static_cast<std::uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
    i += 2;
  }
  return bytes;
}

}  // namespace zal::test
