#include "link/frame.h"

#include <algorithm>

namespace zal {

std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

RequestFrame BuildRequest(std::uint16_t code, std::span<const std::uint8_t> payload) {
  RequestFrame frame;
  const std::size_t n = std::min(payload.size(), kMaxRequestPayload);
  frame.bytes[0] = static_cast<std::uint8_t>(code & 0xFF);
  frame.bytes[1] = static_cast<std::uint8_t>(code >> 8);
  frame.bytes[2] = static_cast<std::uint8_t>(n);
  std::copy_n(payload.begin(), n, frame.bytes.begin() + 3);
  frame.bytes[3 + n] = Checksum({frame.bytes.data(), 3 + n});
  frame.size = kFrameOverhead + n;
  return frame;
}

bool CheckResponse(std::uint8_t commandLow, std::uint8_t commandHigh, std::uint8_t length,
                   std::span<const std::uint8_t> payload, std::uint8_t receivedChecksum) {
  const std::uint8_t header[] = {commandLow, commandHigh, length};
  const std::uint8_t sum = static_cast<std::uint8_t>(Checksum(header) + Checksum(payload));
  return sum == receivedChecksum;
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
