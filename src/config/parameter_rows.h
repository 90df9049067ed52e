// The rows of the command table, visible to the compiler: the parameter set's steps are
// checked against them when compiling. Only config/ includes this; everyone else reads the
// table through Parameters() in command_table.h.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "config/command_table.h"
#include "config/device_parameters.h"

namespace zal::rows {

template <auto Member>
std::uint32_t Get(const CDeviceParameters& p) {
  return static_cast<std::uint32_t>(p.*Member);
}

template <auto Member>
void Set(CDeviceParameters& p, std::uint32_t value) {
  using T = std::remove_reference_t<decltype(p.*Member)>;
  p.*Member = static_cast<T>(value);
}

/// A row: the member it moves gives the width and the accessors.
template <auto Member>
constexpr ParameterInfo Param(std::string_view key, std::uint16_t code, DeviceUnit unit,
                              std::uint32_t def) {
  using T = std::remove_reference_t<decltype(std::declval<CDeviceParameters&>().*Member)>;
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4,
                "a parameter travels in 1, 2 or 4 bytes");
  return {key, code, static_cast<int>(sizeof(T)), unit, def, &Get<Member>, &Set<Member>};
}

using P = CDeviceParameters;
using U = DeviceUnit;

/// The parameters in the order in which every read and write sends them.
inline constexpr auto kParameters = std::to_array<ParameterInfo>({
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
});
static_assert(kParameters.size() == kParameterCount,
              "kParameterCount in command_table.h counts the rows of the table");

/// The row of the parameter kept in `Member`; a member without a row does not compile.
template <auto Member>
consteval std::size_t RowOf() {
  for (std::size_t i = 0; i < kParameters.size(); ++i)
    if (kParameters[i].get == &Get<Member>) return i;
  throw "this member has no row in the command table";  // not a constant: refused when compiling
}

}  // namespace zal::rows
