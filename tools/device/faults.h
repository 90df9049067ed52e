// Misbehaviour on command. Every fault kind is one small change to what the device sends:
// its bytes, their timing, the hang-up after them, or whether a write is kept. Faults are
// chosen per command code (or for all codes) and applied in the order they were given.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace zal::sim {

enum class FaultKind {
  Silent,
  BadChecksum,
  Short,
  NoChecksum,
  Overlong,
  Late,
  Trickle,
  Garbage,
  Trailing,
  Hangup,
  Forget,
  WrongCode,
  Narrow,
  Echo,
};

/// The default delay of a late answer's first byte.
inline constexpr std::chrono::milliseconds kDefaultLateDelay{1500};
/// The pause between the bytes of a trickled answer.
inline constexpr std::chrono::milliseconds kTrickleGap{200};
/// The payload bytes a narrow answer keeps unless told otherwise.
inline constexpr std::size_t kDefaultNarrowBytes = 0;
/// The bytes that the garbage and trailing faults add.
inline constexpr std::uint8_t kNoise[] = {0xA5, 0x5A, 0x3C};

/// What goes out in answer to one request, and how.
struct Transmission {
  std::vector<std::uint8_t> bytes;
  /// Waited before the first byte, on top of the device's turnaround.
  std::chrono::milliseconds firstByteDelay{0};
  /// The time from one byte to the next when a fault sets it; otherwise the line's own.
  std::optional<std::chrono::milliseconds> byteGap;
  /// Close the line after the bytes, like an adapter pulled out.
  bool hangUpAfter = false;
  /// Keep the value that a write request carries.
  bool keepWrite = true;
};

struct FaultContext {
  std::uint16_t requestCode = 0;
  std::chrono::milliseconds lateDelay = kDefaultLateDelay;
  /// How many of its payload bytes a narrow answer keeps.
  std::size_t narrowBytes = kDefaultNarrowBytes;
  /// The request frame as received, for the echo.
  std::span<const std::uint8_t> request;
};

struct FaultInfo {
  FaultKind kind;
  std::string_view name;     ///< as written on the command line
  std::string_view effect;   ///< one line for --help
  std::string_view example;  ///< a --fault argument that shows it
  void (*apply)(Transmission&, const FaultContext&);
};

/// Every fault kind, in the order --help lists them.
std::span<const FaultInfo> FaultTable();
const FaultInfo& Describe(FaultKind kind);
const FaultInfo* FindFault(std::string_view name);

/// One --fault argument: a kind, for one command code or (no code) for every code.
struct FaultRule {
  FaultKind kind;
  std::optional<std::uint16_t> code;

  bool appliesTo(std::uint16_t requestCode) const { return !code || *code == requestCode; }
  bool operator==(const FaultRule&) const = default;
};

/// Parses "KIND:CODE", CODE a decimal or 0x-hexadecimal command code or "all".
/// Returns the rule, or an error that says what is wrong.
Result<FaultRule> ParseFaultRule(std::string_view text);

/// "silent on code 2 (0x0002)", "trickle on every code".
std::string DescribeRule(const FaultRule& rule);

/// Applies, in order, every rule for `context.requestCode` to `transmission`; returns the
/// kinds that applied.
std::vector<FaultKind> ApplyFaults(std::span<const FaultRule> rules, const FaultContext& context,
                                   Transmission& transmission);

}  // namespace zal::sim
