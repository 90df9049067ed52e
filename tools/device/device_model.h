// What the simulated device remembers: the twelve parameters and its firmware revision,
// and their state text (the state file's contents between runs).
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

}  // namespace zal::sim
