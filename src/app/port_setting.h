// The application-wide choice of serial port, and its place in the profile.
#pragma once

namespace zal {

class ProfileFile;

class CPortSetting {
 public:
  /// Zero-based port index: 0 to 3 stand for COM1 to COM4. Any integer is held and used.
  int m_nPort = 1;

  /// Reads section "Com", entry "ComNum" of the application's profile; 2 when missing.
  void Load();
  /// Writes the index there; a failed write is not reported.
  void Save();

  void Load(const ProfileFile& profile);
  bool Save(ProfileFile& profile) const;
};

/// The application object's port setting, which every session copies its port from;
/// null until the application object registers it.
CPortSetting* AppPortSetting();
void SetAppPortSetting(CPortSetting* setting);

}  // namespace zal
