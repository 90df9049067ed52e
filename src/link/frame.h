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

/// A frame, built in place: 4 + payload length bytes. Requests and answers alike.
struct Frame {
  std::array<std::uint8_t, kFrameOverhead + kMaxRequestPayload> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

/// The frame for `code` with `payload` (at most 255 bytes; more are cut off): code low
/// byte first, length, payload, checksum of every byte before it.
Frame BuildFrame(std::uint16_t code, std::span<const std::uint8_t> payload);

/// A read-only look at frame bytes as they were received, whole or cut short. It never
/// reads past the bytes it was given: what is missing reads as 0 or empty.
class FrameView {
 public:
  explicit FrameView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  /// The two code bytes arrived.
  bool hasCode() const { return bytes_.size() >= 2; }
  /// The length byte arrived.
  bool hasLength() const { return bytes_.size() >= 3; }
  /// Exactly the bytes the length byte announces: header, payload, checksum.
  bool complete() const { return hasLength() && bytes_.size() == kFrameOverhead + length(); }

  std::uint16_t code() const {
    return hasCode() ? static_cast<std::uint16_t>(bytes_[0] | bytes_[1] << 8) : 0;
  }
  std::uint8_t length() const { return hasLength() ? bytes_[2] : 0; }
  /// The payload bytes that arrived, at most `length()`.
  std::span<const std::uint8_t> payload() const;
  /// The last byte of a complete frame; 0 otherwise.
  std::uint8_t checksum() const { return complete() ? bytes_.back() : 0; }
  /// What the checksum should be: the sum of every byte before it (of a complete frame).
  std::uint8_t expectedChecksum() const;
  /// A complete frame whose checksum matches.
  bool checksumOk() const { return complete() && checksum() == expectedChecksum(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

/// Lays `value` into the first `width` bytes of `buffer`, least significant byte first.
/// `width` is 1, 2 or 4; the value's bits above the width are dropped.
void PutValue(std::uint8_t* buffer, std::uint32_t value, int width);

/// Takes a value of `width` bytes (1, 2 or 4) from the start of `buffer`, little-endian.
std::uint32_t GetValue(const std::uint8_t* buffer, int width);

}  // namespace zal
