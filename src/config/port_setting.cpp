/*
 * Moves the port index between the object and one integer entry of a profile, in both directions.
 */
#include "config/port_setting.h"

#include "platform/profile/profile.h"

namespace zal {
namespace {
constexpr const char* kSection = "Com";
constexpr const char* kEntry = "ComNum";
}  // namespace

void CPortSetting::Load(const ProfileFile& profile) {
  // A missing entry gives 2 (COM3), not the construction value 1.
  m_nPort = profile.GetInt(kSection, kEntry, kPortWhenNothingStored);
}

Result<void> CPortSetting::Save(ProfileFile& profile) const {
  return profile.WriteInt(kSection, kEntry, m_nPort);
}

}  // namespace zal
