// What the simulated device remembers: the twelve parameters and its firmware revision,
// and the state file that keeps them between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/command_table.h"
#include "config/parameter_values.h"

namespace zal::sim {

inline constexpr std::uint8_t kDefaultFirmwareRev = 7;

/// The device's memory. Parameters are addressed by their index in the command table.
class DeviceModel {
 public:
  /// The device defaults of the command table, firmware revision 7.
  DeviceModel();

  std::uint32_t value(std::size_t index) const { return values_.at(index); }
  const ParameterValues& values() const { return values_; }
  /// Keeps `value` as the device would: only the bits that fit the parameter's width.
  void setValue(std::size_t index, std::uint32_t value);

  std::uint8_t firmwareRev() const { return firmwareRev_; }
  void setFirmwareRev(std::uint8_t rev) { firmwareRev_ = rev; }

  bool operator==(const DeviceModel&) const = default;

 private:
  ParameterValues values_ = kDefaultValues;
  std::uint8_t firmwareRev_ = kDefaultFirmwareRev;
};

/// The result of reading a state file.
struct StateParse {
  std::optional<std::string> error;  ///< set when the text is malformed; names the line
  bool firmwareGiven = false;        ///< the text had a FirmwareRev entry
};

/// Reads state text (the configuration text of config/config_text.h) into `model`; `source`
/// names it in messages. Keys missing from the text keep their value in `model`. On an
/// error `model` is left as it was.
StateParse ParseState(std::string_view text, DeviceModel& model, std::string_view source);

/// The state text of `model`: [ZAL], FirmwareRev, then the twelve parameters in table order.
std::string RenderState(const DeviceModel& model);

/// The result of loading a state file from disk.
struct StateLoad {
  std::optional<std::string> error;  ///< unreadable or malformed: what and where
  bool exists = false;
  bool firmwareGiven = false;
};

/// The largest state file: the configuration texts zalctl takes are no larger either. A
/// larger file is something else (a log, a disk image) and is refused before it is read.
inline constexpr std::size_t kMaxStateFileSize = 1 << 20;

/// Loads `path` into `model` when the file exists; a missing file leaves `model` alone.
/// Anything but a regular file (a FIFO, a device, a directory), or one larger than
/// kMaxStateFileSize, is refused without a byte of it read.
StateLoad LoadStateFile(const std::string& path, DeviceModel& model);

/// Replaces `path` with the state of `model`: a temporary file in the same directory,
/// then a rename, so that a reader sees either the old file or the new one, never half.
/// A `path` that is a symbolic link keeps it: the file it leads to is the one replaced.
/// Returns an error text on failure.
std::optional<std::string> SaveStateFile(const std::string& path, const DeviceModel& model);

}  // namespace zal::sim
