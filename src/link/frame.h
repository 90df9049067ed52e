// Frames of the ZAL serial protocol: command code, length, payload, checksum.
// Pure byte logic, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zal {

/// Largest payload a response may carry; a longer length byte is never read past.
inline constexpr std::size_t kMaxResponsePayload = 8;
/// Largest payload a request can carry: its length is one byte.
inline constexpr std::size_t kMaxRequestPayload = 255;
/// Command code, length and checksum: the bytes of a frame around its payload.
inline constexpr std::size_t kFrameOverhead = 4;

/// Low 8 bits of the sum of the bytes; 0 for none.
std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

/// A request frame, built in place: 4 + payload length bytes.
struct RequestFrame {
  std::array<std::uint8_t, kFrameOverhead + kMaxRequestPayload> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

/// The request frame for `code` with `payload` (at most 255 bytes; more are cut off).
RequestFrame BuildRequest(std::uint16_t code, std::span<const std::uint8_t> payload);

/// True when `receivedChecksum` equals the checksum of the two command bytes,
/// the length byte and the payload bytes as received (none when the payload was not read).
bool CheckResponse(std::uint8_t commandLow, std::uint8_t commandHigh, std::uint8_t length,
                   std::span<const std::uint8_t> payload, std::uint8_t receivedChecksum);

/// Lays `value` into the first `width` bytes of `buffer`, least significant byte first.
/// `width` is 1, 2 or 4; the value's bits above the width are dropped.
void PutValue(std::uint8_t* buffer, std::uint32_t value, int width);

/// Takes a value of `width` bytes (1, 2 or 4) from the start of `buffer`, little-endian.
std::uint32_t GetValue(const std::uint8_t* buffer, int width);

}  // namespace zal
