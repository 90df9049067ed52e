/*
 * Builds request frames and reads received ones. BuildFrame writes the code, length, payload and
 * an additive checksum, which FrameView recomputes to check an answer; PutValue and GetValue write
 * and read little-endian values inside payloads.
 */
#include "link/frame.h"

#include <algorithm>

namespace zal {

std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

Frame BuildFrame(std::uint16_t code, std::span<const std::uint8_t> payload) {
  Frame frame;
  // A payload over 255 bytes is cut off, so its length fits the one length byte and the fixed
  // array.
  const std::size_t n = std::min(payload.size(), kMaxRequestPayload);
  frame.bytes[0] = static_cast<std::uint8_t>(code & 0xFF);
  frame.bytes[1] = static_cast<std::uint8_t>(code >> 8);
  frame.bytes[2] = static_cast<std::uint8_t>(n);
  std::copy_n(payload.begin(), n, frame.bytes.begin() + 3);
  // The checksum covers the code, length and payload: for code 0x0102 and payload {5}, the bytes
  // 02 01 01 05 sum to 0x09.
  frame.bytes[3 + n] = Checksum({frame.bytes.data(), 3 + n});
  frame.size = kFrameOverhead + n;
  return frame;
}

std::span<const std::uint8_t> FrameView::payload() const {
  if (!hasLength()) return {};
  return bytes_.subspan(3, std::min<std::size_t>(length(), bytes_.size() - 3));
}

std::uint8_t FrameView::expectedChecksum() const {
  return complete() ? Checksum(bytes_.first(bytes_.size() - 1)) : 0;
}

void PutValue(std::uint8_t* buffer, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetValue(const std::uint8_t* buffer, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(buffer[i]) << (8 * i);
  return value;
}

}  // namespace zal
