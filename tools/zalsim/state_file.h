// zalsim's state file on disk: the device model's state text, read at the start and
// replaced whole after every kept write.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "device/device_model.h"

namespace zal::sim {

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
