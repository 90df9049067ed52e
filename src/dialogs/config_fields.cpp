#include "dialogs/config_fields.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/config_dialog.h"

namespace zal {

const ParameterInfo& ConfigField::Parameter() const {
  const ParameterInfo* info = FindParameter(key);
  if (!info) std::abort();  // a key of this table that the command table lacks: a build fault
  return *info;
}

double ConfigField::MaxEntry() const {
  const std::uint32_t perShown = unit.devicePerUnit;
  const double fits = dMember ? Parameter().maxValue() / double(perShown) : double(Parameter().maxValue() / perShown);
  return std::min(fits, double(maxEntry));
}

std::span<const ConfigField> ConfigFields() {
  using D = CConfigDialog;
  static const ConfigField fields[] = {
      {IDC_SHUTDOWN_DELAY, "ShutdownDelay", kSeconds, &D::m_dwShutdownDelaySec, nullptr, 10, 6000},
      {IDC_TURN_ON_SETTLE, "TurnOnSettle", kMilliseconds, &D::m_dwTurnOnSettleMs, nullptr},
      {IDC_TURN_OFF_SETTLE, "TurnOffSettle", kMilliseconds, &D::m_dwTurnOffSettleMs, nullptr},
      {IDC_SHORT_PRESS, "ShortPress", kMilliseconds, &D::m_dwShortPressMs, nullptr},
      {IDC_LONG_PRESS, "LongPress", kMilliseconds, &D::m_dwLongPressMs, nullptr},
      {IDC_LOW_BATT_SETTLE, "LowBattSettle", kSeconds, &D::m_dwLowBattSettleSec, nullptr},
      {IDC_BEEP_TIME, "BeepTime", kSeconds, &D::m_dwBeepTimeSec, nullptr},
      {IDC_ON_TIME_LIMIT, "OnTimeLimit", kMinutes, &D::m_dwOnTimeLimitMin, nullptr},
      {IDC_MIN_OFF_TIME, "MinOffTime", kSeconds, &D::m_dwMinOffTimeSec, nullptr},
      {IDC_BOOT_TIME, "BootTime", kSeconds, &D::m_dwBootTimeSec, nullptr},
      // The threshold comes last, after the boot time.
      {IDC_LOW_BATT_LEVEL, "LowBattLevel", kVolts, nullptr, &D::m_dLowBattVolts},
  };
  return fields;
}

}  // namespace zal
