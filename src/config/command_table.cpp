/*
 * Holds the fixed table of the twelve device parameters, each tying a key, read code, unit and
 * default to the CDeviceParameters member it reads and writes. The Get, Set and Param templates
 * turn each member pointer into plain functions and a byte width. TextEntries lays the same
 * parameters out after the firmware revision, and the Find functions search both lists linearly.
 */
#include "config/command_table.h"

#include <algorithm>

#include "config/device_parameters.h"
#include "platform/system/text.h"

namespace zal {
namespace {

template <auto Member>
std::uint32_t Get(const CDeviceParameters& p) {
  // Widens whatever type the member has to 32 bits.
  return static_cast<std::uint32_t>(p.*Member);
}

template <auto Member>
void Set(CDeviceParameters& p, std::uint32_t value) {
  using T = std::remove_reference_t<decltype(p.*Member)>;
  // The cast does no range check: a value beyond the member's type is narrowed.
  p.*Member = static_cast<T>(value);
}

template <auto Member>
constexpr ParameterInfo Param(std::string_view key, std::uint16_t code, DeviceUnit unit,
                              std::uint32_t def) {
  using T = std::remove_reference_t<decltype(std::declval<CDeviceParameters&>().*Member)>;
  // The width is the member's size, so a 2-byte member gets width 2 and maxValue() 65535.
  return {key, code, static_cast<int>(sizeof(T)), unit, def, &Get<Member>, &Set<Member>};
}

using P = CDeviceParameters;
using U = DeviceUnit;

const std::array<ParameterInfo, kParameterCount> kParameters = {{
    Param<&P::m_dwShutdownDelay>("ShutdownDelay", 2, U::Milliseconds, 120000),
    Param<&P::m_wTurnOnSettle>("TurnOnSettle", 4, U::Milliseconds, 1000),
    Param<&P::m_wTurnOffSettle>("TurnOffSettle", 5, U::Milliseconds, 10000),
    Param<&P::m_wShortPress>("ShortPress", 6, U::Milliseconds, 1000),
    Param<&P::m_wLongPress>("LongPress", 7, U::Milliseconds, 4000),
    Param<&P::m_wLowBattSettle>("LowBattSettle", 9, U::Milliseconds, 10000),
    Param<&P::m_wLowBattLevel>("LowBattLevel", 10, U::TenthsOfVolt, 70),
    Param<&P::m_byAux>("Aux", 11, U::None, 1),
    Param<&P::m_dwBeepTime>("BeepTime", 12, U::Milliseconds, 10000),
    Param<&P::m_dwOnTimeLimit>("OnTimeLimit", 13, U::Milliseconds, 900000),
    Param<&P::m_dwMinOffTime>("MinOffTime", 14, U::Milliseconds, 5000),
    Param<&P::m_dwBootTime>("BootTime", 15, U::Milliseconds, 240000),
}};

}  // namespace

const std::array<ParameterInfo, kParameterCount>& Parameters() { return kParameters; }

const ParameterInfo* FindParameter(std::string_view key) {
  for (const auto& p : kParameters)
    if (EqualsIgnoringCase(p.key, key)) return &p;
  return nullptr;
}

const std::array<TextEntry, kTextEntryCount>& TextEntries() {
  // Built once on first use: entry 0 is the firmware revision and entries 1 to 12 point into
  // kParameters, an order ParseConfigText uses as its slot numbers.
  static const std::array<TextEntry, kTextEntryCount> entries = [] {
    std::array<TextEntry, kTextEntryCount> e{};
    e[0] = {"FirmwareRev", 1, DeviceUnit::None, nullptr};
    for (std::size_t i = 0; i < kParameterCount; ++i)
      e[i + 1] = {kParameters[i].key, kParameters[i].width, kParameters[i].unit, &kParameters[i]};
    return e;
  }();
  return entries;
}

const TextEntry* FindTextEntry(std::string_view key) {
  for (const auto& e : TextEntries())
    if (EqualsIgnoringCase(e.key, key)) return &e;
  return nullptr;
}

const ParameterInfo* FindParameterByCode(std::uint16_t code) {
  // Either code finds the parameter: 6 or 0x0106 both give ShortPress.
  for (const auto& p : kParameters)
    if (p.readCode == code || p.writeCode() == code) return &p;
  return nullptr;
}

}  // namespace zal
