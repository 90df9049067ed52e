// The device's commands: for every parameter its codes, width, unit and default.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/accepted_range.h"
#include "config/device_units.h"

namespace zal {

class CDeviceParameters;

/// Begin and end a configuration session; both carry the session tag.
inline constexpr std::uint16_t kBeginSession = 0xFFFE;
inline constexpr std::uint16_t kEndSession = 0xFFFF;
/// Reads the firmware revision (one byte); sent only when a session begins.
inline constexpr std::uint16_t kReadFirmwareRev = 1;
/// The write code of a parameter is its read code plus this.
inline constexpr std::uint16_t kWriteOffset = 0x0100;
/// The session tag "ZAL", without a terminating zero.
inline constexpr std::array<std::uint8_t, 3> kSessionTag = {'Z', 'A', 'L'};

/// Largest value that `width` bytes (1, 2 or 4) hold.
constexpr std::uint32_t MaxValueOfWidth(int width) {
  return width >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * width)) - 1;
}

/// One of the twelve parameters that a transfer moves, in transfer order.
struct ParameterInfo {
  std::string_view key;  ///< name in configuration files, e.g. "ShutdownDelay"
  std::uint16_t readCode;
  int width;  ///< payload width in bytes: 1, 2 or 4
  DeviceUnit unit;
  std::uint32_t defaultValue;
  std::uint32_t (*get)(const CDeviceParameters&);
  void (*set)(CDeviceParameters&, std::uint32_t);
  /// What the program accepts for it, in the unit it shows it in.
  AcceptedRange accepted;
  /// What it does, in a few words.
  std::string_view meaning;

  std::uint16_t writeCode() const { return static_cast<std::uint16_t>(readCode + kWriteOffset); }
  /// Largest value the device member holds.
  std::uint32_t maxValue() const { return MaxValueOfWidth(width); }
  /// Whether the program would write `value`: within the accepted range.
  bool Accepts(std::uint32_t value) const { return accepted.Accepts(value, maxValue()); }
  /// An answer to the read with this many payload bytes is shorter than the value: it is
  /// still taken, with the missing high bytes zero, as the device link defines.
  bool shortAnswer(std::size_t payloadLength) const {
    return payloadLength < static_cast<std::size_t>(width);
  }
};

inline constexpr std::size_t kParameterCount = 12;

/// The twelve parameters in the order in which every read and write sends them.
const std::array<ParameterInfo, kParameterCount>& Parameters();

/// The place of `p`, one of Parameters(), in the transfer order.
inline std::size_t IndexOf(const ParameterInfo& p) {
  return static_cast<std::size_t>(&p - Parameters().data());
}

/// The parameter with this configuration key, matched without regard to case.
const ParameterInfo* FindParameter(std::string_view key);

/// The parameter whose read or write code this is.
const ParameterInfo* FindParameterByCode(std::uint16_t code);

/// One key of a configuration text: a parameter, or the firmware revision, which the
/// device reports when a session begins (kReadFirmwareRev) and no transfer writes.
struct TextEntry {
  std::string_view key;
  int width;
  DeviceUnit unit;
  const ParameterInfo* parameter;  ///< null for the firmware revision: read-only

  std::uint32_t maxValue() const { return MaxValueOfWidth(width); }
};

inline constexpr std::size_t kTextEntryCount = kParameterCount + 1;

/// The keys of a configuration text in the order it is written: FirmwareRev, then the
/// twelve parameters in transfer order.
const std::array<TextEntry, kTextEntryCount>& TextEntries();

/// The entry with this key, matched without regard to case.
const TextEntry* FindTextEntry(std::string_view key);

}  // namespace zal
