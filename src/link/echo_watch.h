// Tells a line that only sends back what it is sent (a loopback plug, a modem that echoes)
// from a device. Every request is a well-formed frame, so its echo passes as an answer with
// a good checksum: the begin comes back with the tag, the reads with zeros, the writes as
// if taken. One answer equal to its request can be genuine (the begin's tag, a value of 0),
// so the judgment is over a whole session, never one exchange.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zal {

class EchoWatch {
 public:
  /// Starts a new session's count.
  void Reset() { exchanges_ = echoes_ = 0; }
  /// One exchange whose request went out, with the bytes that came back.
  void Add(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response) {
    ++exchanges_;
    if (!request.empty() && std::ranges::equal(request, response)) ++echoes_;
  }
  /// Every exchange since the last Reset got its own request back, byte for byte.
  bool OnlyEchoes() const { return exchanges_ > 0 && echoes_ == exchanges_; }

 private:
  std::size_t exchanges_ = 0, echoes_ = 0;
};

}  // namespace zal
