/*
 * Reads and writes the port index in entry ComNum of section Com, either through the running
 * application object's profile or through a given ProfileFile, with 2 when the entry is missing,
 * and keeps the pointer to the setting the application registers.
 */
#include "app/port_setting.h"

#include "platform/profile.h"
#include "platform/win_app.h"

namespace zal {
namespace {
constexpr const char* kSection = "Com";
constexpr const char* kEntry = "ComNum";
constexpr int kDefaultPort = 2;
CPortSetting* g_appPortSetting = nullptr;
}  // namespace

void CPortSetting::Load() {
  // Without an application object the index keeps its current value.
  if (const CWinApp* app = AfxGetApp()) m_nPort = app->GetProfileInt(kSection, kEntry, kDefaultPort);
}

void CPortSetting::Save() {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kSection, kEntry, m_nPort);
}

void CPortSetting::Load(const ProfileFile& profile) {
  m_nPort = profile.GetInt(kSection, kEntry, kDefaultPort);
}

bool CPortSetting::Save(ProfileFile& profile) const {
  return profile.WriteInt(kSection, kEntry, m_nPort);
}

CPortSetting* AppPortSetting() { return g_appPortSetting; }
void SetAppPortSetting(CPortSetting* setting) { g_appPortSetting = setting; }

}  // namespace zal
