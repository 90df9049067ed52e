// Bytes as zalsim's log writes them ("02 00 04 00 00 00 00 06"), both ways: the core's
// HexBytes, and the bytes of such a text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/text.h"

namespace zal::test {

using zal::HexBytes;

/// The bytes of a text like "02 00 04 C0"; whitespace between bytes is free, case is free.
/// Throws std::invalid_argument on anything else.
std::vector<std::uint8_t> ParseHexBytes(std::string_view text);

}  // namespace zal::test
