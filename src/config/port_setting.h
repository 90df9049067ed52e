// The application-wide choice of serial port, and its place in a profile.
#pragma once

#include "platform/system/result.h"

namespace zal {

class ProfileFile;

class CPortSetting {
 public:
  // The port index starts from three different values, each in its own place: this one at
  // construction, kPortWhenNothingStored on a load that finds no entry, and COM2 in
  // Communication Setup for an index it does not list (CComSetupDialog). They differ
  // because the program always had them so, and its users' profiles and first runs rely
  // on them.

  /// The index from the application object's construction until start-up loads the
  /// profile: 1, COM2. Nothing is sent before the load, so no transfer uses it.
  static constexpr int kPortAtConstruction = 1;
  /// The index when the profile holds none: 2, COM3, so that a first run, or a run under a
  /// new executable name, addresses COM3.
  static constexpr int kPortWhenNothingStored = 2;

  /// Zero-based port index: 0 to 3 stand for COM1 to COM4. Any integer is held and used.
  int m_nPort = kPortAtConstruction;

  /// Reads section "Com", entry "ComNum" of `profile`; kPortWhenNothingStored when missing.
  void Load(const ProfileFile& profile);
  /// Writes the index there; an error when the profile could not be written.
  Result<void> Save(ProfileFile& profile) const;
};

}  // namespace zal
