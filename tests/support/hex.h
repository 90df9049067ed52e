// Bytes as zalsim's log writes them: two uppercase hexadecimal digits each, separated by
// single spaces ("02 00 04 00 00 00 00 06").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zal::test {

std::string HexBytes(std::span<const std::uint8_t> bytes);

/// The bytes of a text like "02 00 04 C0"; whitespace between bytes is free, case is free.
/// Throws std::invalid_argument on anything else.
std::vector<std::uint8_t> ParseHexBytes(std::string_view text);

}  // namespace zal::test
