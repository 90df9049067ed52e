#include "config/port_setting.h"

#include "platform/profile/profile.h"

namespace zal {
namespace {
constexpr const char* kSection = "Com";
constexpr const char* kEntry = "ComNum";
constexpr int kDefaultPort = 2;
CPortSetting* g_appPortSetting = nullptr;
}  // namespace

void CPortSetting::Load(const ProfileFile& profile) {
  m_nPort = profile.GetInt(kSection, kEntry, kDefaultPort);
}

bool CPortSetting::Save(ProfileFile& profile) const {
  return profile.WriteInt(kSection, kEntry, m_nPort);
}

CPortSetting* AppPortSetting() { return g_appPortSetting; }
void SetAppPortSetting(CPortSetting* setting) { g_appPortSetting = setting; }

}  // namespace zal
