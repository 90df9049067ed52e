// One request through the device: its reply, the faults asked for laid over the answer,
// and the write kept unless a fault made the device forget it. No I/O: zalsim puts the
// bytes on its pseudo-terminal on the schedule the transmission gives, the tests' in-process
// device hands them to the port that asked.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/device_model.h"
#include "device/faults.h"
#include "device/responder.h"

namespace zal::sim {

/// The faults a device shows: the rules in the order given, and the settings of the kinds
/// that take one.
struct FaultSettings {
  std::span<const FaultRule> rules;
  std::chrono::milliseconds lateDelay = kDefaultLateDelay;
  std::size_t narrowBytes = kDefaultNarrowBytes;
};

struct Served {
  /// What the device made of the request; nothing goes out when it does not answer.
  Reply reply;
  /// The answer as it goes out, the faults applied.
  Transmission transmission;
  /// The fault kinds that applied, in order.
  std::vector<FaultKind> faults;
  /// The value of a write went into the model.
  bool kept = false;
};

/// Answers `request` (one whole frame as received) from `model` with `faults` laid over the
/// answer, and keeps a write's value in `model` unless a fault made the device forget it.
Served ServeRequest(DeviceModel& model, std::span<const std::uint8_t> request,
                    const FaultSettings& faults);

}  // namespace zal::sim
