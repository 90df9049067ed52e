// What the program keeps of a run when it ends: the port index and the devices assigned in
// Communication Setup, written into its profile, and what the user is told when the
// profile does not take them.
#pragma once

#include "platform/system/result.h"

namespace zal {

class CPortSetting;
class PortAssignments;
class ProfileFile;

/// Saves `setting` and `assignments` into `profile`, every other byte of it kept. An error
/// with the message for the user when a choice of this run is lost with a failed save: the
/// port index, when it is no longer `loadedPort`, or any device assigned (a profile that
/// cannot be written loses nothing when nothing was chosen).
Result<void> SaveChoices(ProfileFile& profile, const CPortSetting& setting, int loadedPort,
                         const PortAssignments& assignments);

}  // namespace zal
