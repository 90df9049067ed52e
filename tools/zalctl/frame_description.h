// Frames in words for zalctl's reports: what a dry run would send, and why an answer's
// checksum is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zalctl {

struct FrameLine {
  std::string hex, words;
};

/// A frame to be sent, in hex and in words; a parameter's write says its value:
/// "write ShutdownDelay = 60000".
FrameLine DescribeFrame(std::span<const std::uint8_t> frame);

/// What the bytes before the checksum of `response` add up to, where it was read whole:
/// " (its bytes add up to 1F)"; empty for an answer cut short.
std::string ChecksumDetail(std::span<const std::uint8_t> response);

}  // namespace zalctl
