// Devices the user assigned to COM names in Communication Setup during this run. They count
// from the next exchange on and reach the profile's [Ports] only when the program ends,
// with the port index.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/serial/port_names.h"
#include "platform/system/result.h"

namespace zal {

class ProfileFile;

class PortAssignments {
 public:
  /// `name` ("COM3") stands for `device` from now on; an empty device takes it back to its
  /// default, /dev/ttyS<index>.
  void Assign(const std::string& name, const std::string& device);
  /// What the user assigned to `name` in this run: a device, "" for the default, or nullopt.
  std::optional<std::string> Assigned(const std::string& name) const;
  bool empty() const { return devices_.empty(); }
  /// Every assignment: COM name -> device ("" for the default).
  const std::map<std::string, std::string>& devices() const { return devices_; }

  /// The device of `name`: the assignment first, then the [Ports] entry of `profile`, then
  /// the default.
  std::optional<std::string> Resolve(const std::string& name, const ProfileFile* profile) const;

  /// Writes each assignment into [Ports], one line each, every other byte kept. A name taken
  /// back to its default loses its entry. The error of the first write that failed; the
  /// others are tried all the same.
  Result<void> Save(ProfileFile& profile) const;

 private:
  std::map<std::string, std::string> devices_;
};

/// A resolver that asks `assignments` first and then the profile at `profilePath`, read again
/// whenever the file has changed; `assignments` must outlive it.
PortDeviceResolver AssignedPortResolver(std::string profilePath,
                                        const PortAssignments& assignments);

}  // namespace zal
