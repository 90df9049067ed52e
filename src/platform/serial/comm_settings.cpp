#include "platform/serial/comm_settings.h"

#include <algorithm>
#include <limits>

namespace zal {
namespace {

std::uint32_t Milliseconds(std::chrono::milliseconds ms) {
  constexpr auto max = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms.count(), 0, max));
}

}  // namespace

CommState ZalCommState() {
  CommState s;  // every field zero, as the DCB is cleared before it is filled
  s.DCBlength = 28;
  s.BaudRate = 9600;
  s.fBinary = 1;
  s.ByteSize = 8;
  s.Parity = 0;
  s.StopBits = 0;
  return s;
}

CommTimeouts ZalCommTimeouts(const PortTimeouts& timeouts) {
  CommTimeouts t;
  t.ReadIntervalTimeout = Milliseconds(timeouts.readInterval);
  t.ReadTotalTimeoutMultiplier = Milliseconds(timeouts.readPerByte);
  t.ReadTotalTimeoutConstant = Milliseconds(timeouts.readConstant);
  t.WriteTotalTimeoutMultiplier = Milliseconds(timeouts.writePerByte);
  t.WriteTotalTimeoutConstant = Milliseconds(timeouts.writeConstant);
  return t;
}

}  // namespace zal
