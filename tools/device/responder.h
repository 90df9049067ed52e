// What the device makes of one request frame: the answer it gives, the value it keeps, or
// why it stays silent. Pure logic on the device model, no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/device_model.h"

namespace zal::sim {

/// A parameter value that the device is to keep.
struct ParameterWrite {
  std::size_t index;  ///< in the command table
  std::uint32_t value;
};

struct Reply {
  bool answers = false;
  std::uint16_t code = 0;               ///< the answer's command field
  std::vector<std::uint8_t> payload;    ///< the answer's payload
  std::optional<ParameterWrite> write;  ///< what a write request asks the device to keep
  /// For the log on standard error: what was done ("read ShutdownDelay -> 120000"), or why
  /// the frame got no answer.
  std::string summary;

  /// The answer as it goes on the line: code, length, payload, checksum.
  std::vector<std::uint8_t> frame() const;
};

/// The device answers well-formed requests with this code: the session's begin and end, the
/// firmware query, and the reads and writes of the command table.
bool AnswersCode(std::uint16_t code);

/// The device's reply to `request`, one whole frame as received (its checksum not yet
/// judged). Does not change `model`: a write comes back in Reply::write for the caller to
/// keep (or not, when it simulates a forgetful device).
Reply Respond(const DeviceModel& model, std::span<const std::uint8_t> request);

}  // namespace zal::sim
