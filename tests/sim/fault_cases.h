// What each fault makes of an answer, worked out by hand: one table for the faults on their
// own (faults_test.cpp) and for zalsim applying them on its line (zalsim_fault_test.cpp).
// The read of ShutdownDelay (120000) answers 02 00 04 C0 D4 01 00 9B; a write answers with
// an empty payload.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>

namespace zal::sim {

// Each FaultCase is one worked example of a fault: a rule as ParseFaultRule reads it, the request
// code it is applied to, the answer in hex and the hex of what goes out. It also records the
// first-byte delay, byte gap, hang-up and keep-write flags the fault must leave on the
// transmission. A field left at its default states that the fault does not touch it, and the tests
// compare it with what a fresh Transmission still holds after the fault. The request field is only
// used where zalsim itself is asked for the answer.
struct FaultCase {
  const char* rule;
  std::uint16_t code;
  /// A request that makes zalsim give `answer`; null where the case is checked on the
  /// faults alone (the answer is not zalsim's own, or the fault ends the line).
  const char* request;
  const char* answer;
  // This is the hex of what goes out after the fault. It is empty for silent.
  const char* sent;
  std::chrono::milliseconds firstByteDelay{0};  ///< for a late delay of 700 ms
  std::optional<std::chrono::milliseconds> byteGap{};
  bool hangUpAfter = false;
  // This stays true unless the fault, such as forget or echo, tells the device not to keep the
  // write the request made.
  bool keepWrite = true;
  std::size_t narrowBytes = 0;  ///< zalsim's --narrow-bytes
};

// PrintTo lets gtest name a failing parameterized case by its rule and answer, instead of dumping
// the raw struct.
inline void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.rule << " on " << c.answer; }

// The request for reading ShutdownDelay is code 02 00 with four zero payload bytes. Its checksum
// is 02 + 04 = 06, the low byte of the sum of every byte before it.
inline constexpr const char* kReadShutdownDelay = "02 00 04 00 00 00 00 06";
// 120000 is 0x0001D4C0, sent low byte first as C0 D4 01 00. The checksum is 02 + 04 + C0 + D4 + 01
// = 0x19B, which keeps 9B.
inline constexpr const char* kRead = "02 00 04 C0 D4 01 00 9B";
// This is the request for code 0xFFFE, low byte first, with a three-byte payload. The checksum is
// the low byte of 0x2E7.
inline constexpr const char* kBegin = "FE FF 03 5A 41 4C E7";
// Only the low code byte differs from kBegin, by one, so the checksum is one higher as well.
inline constexpr const char* kEnd = "FF FF 03 5A 41 4C E8";

using namespace std::chrono_literals;

// The overlong:2 case pads the payload to nine bytes and reseals it: 02 + 09 + C0 + D4 + 01 =
// 0x1A0 gives A0. In the narrow:2 case with two bytes kept, 02 + 02 + C0 + D4 = 0x198 gives 98. In
// wrong-code:0xFFFF the code wraps to 00 00, and an empty payload makes the checksum 00.
inline const FaultCase kFaultCases[] = {
    {.rule = "silent:2", .code = 2, .request = kReadShutdownDelay, .answer = kRead, .sent = ""},
    {.rule = "bad-checksum:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 04 C0 D4 01 00 9C"},
    {.rule = "bad-checksum:1",
     .code = 1,
     .request = nullptr,
     .answer = "01 00 01 FF 01",
     .sent = "01 00 01 FF 02"},
    {.rule = "short:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 04 C0 D4"},
    {.rule = "short:1",
     .code = 1,
     .request = nullptr,
     .answer = "01 00 01 07 09",
     .sent = "01 00 01"},
    {.rule = "short:258",
     .code = 258,
     .request = nullptr,
     .answer = "02 01 00 03",
     .sent = "02 01 00"},
    {.rule = "short:0xFFFF",
     .code = 0xFFFF,
     .request = kEnd,
     .answer = "FF FF 00 FE",
     .sent = "FF FF 00"},
    {.rule = "no-checksum:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 04 C0 D4 01 00"},
    {.rule = "overlong:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 09 C0 D4 01 00 00 00 00 00 00 A0"},
    {.rule = "overlong:258",
     .code = 258,
     .request = nullptr,
     .answer = "02 01 00 03",
     .sent = "02 01 09 00 00 00 00 00 00 00 00 00 0C"},
    {.rule = "late:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = kRead,
     .firstByteDelay = 700ms},
    {.rule = "trickle:2",
     .code = 2,
     .request = nullptr,
     .answer = kRead,
     .sent = kRead,
     .byteGap = 200ms},
    {.rule = "trickle:0xFFFE",
     .code = 0xFFFE,
     .request = kBegin,
     .answer = kBegin,
     .sent = kBegin,
     .byteGap = 200ms},
    {.rule = "garbage:2",
     .code = 2,
     .request = nullptr,
     .answer = kRead,
     .sent = "A5 5A 3C 02 00 04 C0 D4 01 00 9B"},
    {.rule = "garbage:65534",
     .code = 0xFFFE,
     .request = kBegin,
     .answer = kBegin,
     .sent = "A5 5A 3C FE FF 03 5A 41 4C E7"},
    {.rule = "trailing:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 04 C0 D4 01 00 9B A5 5A 3C"},
    {.rule = "hangup:2",
     .code = 2,
     .request = nullptr,
     .answer = kRead,
     .sent = "02 00 04 C0",
     .hangUpAfter = true},
    {.rule = "hangup:0xFFFE",
     .code = 0xFFFE,
     .request = nullptr,
     .answer = kBegin,
     .sent = "FE FF 03",
     .hangUpAfter = true},
    {.rule = "forget:258",
     .code = 258,
     .request = nullptr,
     .answer = "02 01 00 03",
     .sent = "02 01 00 03",
     .keepWrite = false},
    // BootTime <- 240001
    {.rule = "forget:271",
     .code = 271,
     .request = "0F 01 04 81 A9 03 00 41",
     .answer = "0F 01 00 10",
     .sent = "0F 01 00 10",
     .keepWrite = false},
    {.rule = "wrong-code:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "03 00 04 C0 D4 01 00 9C"},
    {.rule = "wrong-code:0xFFFF",
     .code = 0xFFFF,
     .request = nullptr,
     .answer = "FF FF 00 FE",
     .sent = "00 00 00 00"},
    // Length byte and checksum follow the payload that is left.
    {.rule = "narrow:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 00 02"},
    {.rule = "narrow:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = "02 00 02 C0 D4 98",
     .narrowBytes = 2},
    {.rule = "narrow:1",
     .code = 1,
     .request = nullptr,
     .answer = "01 00 01 07 09",
     .sent = "01 00 01 07 09",
     .narrowBytes = 4},
    {.rule = "narrow:258",
     .code = 258,
     .request = nullptr,
     .answer = "02 01 00 03",
     .sent = "02 01 00 03",
     .narrowBytes = 2},
    {.rule = "echo:2",
     .code = 2,
     .request = kReadShutdownDelay,
     .answer = kRead,
     .sent = kReadShutdownDelay,
     .keepWrite = false},
    {.rule = "echo:0xFFFE",
     .code = 0xFFFE,
     .request = kBegin,
     .answer = kBegin,
     .sent = kBegin,
     .keepWrite = false},
    {.rule = "echo:0xFFFF",
     .code = 0xFFFF,
     .request = kEnd,
     .answer = "FF FF 00 FE",
     .sent = kEnd,
     .keepWrite = false},
};

}  // namespace zal::sim
