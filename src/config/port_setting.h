// The application-wide choice of serial port, and its place in a profile.
#pragma once

namespace zal {

class ProfileFile;

class CPortSetting {
 public:
  /// Zero-based port index: 0 to 3 stand for COM1 to COM4. Any integer is held and used.
  int m_nPort = 1;

  /// Reads section "Com", entry "ComNum" of `profile`; 2 when missing.
  void Load(const ProfileFile& profile);
  /// Writes the index there; false when the profile could not be written.
  bool Save(ProfileFile& profile) const;
};

}  // namespace zal
