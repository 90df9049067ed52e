/*
 * Pairs each of the dialog's eleven number fields with its control, a parameter key and the
 * display member it fills, and finds a field's parameter by that key. The table is built once and
 * handed out as a span; a key that the parameter lookup does not know ends the program.
 */
#include "dialogs/config_fields.h"

#include <cstdlib>

#include "dialogs/config_dialog.h"

namespace zal {

const ParameterInfo& ConfigField::Parameter() const {
  const ParameterInfo* info = FindParameter(key);
  if (!info) std::abort();  // a key of this table that the command table lacks: a build fault
  return *info;
}

std::span<const ConfigField> ConfigFields() {
  using D = CConfigDialog;
  // Built once, on the first call. Every row names exactly one display member; the threshold alone
  // uses the double member, because its value has decimals.
  static const ConfigField fields[] = {
      {IDC_SHUTDOWN_DELAY, "ShutdownDelay", &D::m_dwShutdownDelaySec, nullptr},
      {IDC_TURN_ON_SETTLE, "TurnOnSettle", &D::m_dwTurnOnSettleMs, nullptr},
      {IDC_TURN_OFF_SETTLE, "TurnOffSettle", &D::m_dwTurnOffSettleMs, nullptr},
      {IDC_SHORT_PRESS, "ShortPress", &D::m_dwShortPressMs, nullptr},
      {IDC_LONG_PRESS, "LongPress", &D::m_dwLongPressMs, nullptr},
      {IDC_LOW_BATT_SETTLE, "LowBattSettle", &D::m_dwLowBattSettleSec, nullptr},
      {IDC_BEEP_TIME, "BeepTime", &D::m_dwBeepTimeSec, nullptr},
      {IDC_ON_TIME_LIMIT, "OnTimeLimit", &D::m_dwOnTimeLimitMin, nullptr},
      {IDC_MIN_OFF_TIME, "MinOffTime", &D::m_dwMinOffTimeSec, nullptr},
      {IDC_BOOT_TIME, "BootTime", &D::m_dwBootTimeSec, nullptr},
      // The threshold comes last, after the boot time.
      {IDC_LOW_BATT_LEVEL, "LowBattLevel", nullptr, &D::m_dLowBattVolts},
  };
  // The span refers to the static array, so it stays valid for the whole run.
  return fields;
}

}  // namespace zal
