// The rows of the command table, visible to the compiler: the parameter set's steps and the
// main dialog's fields (dialogs/config_fields.h) name their rows by member and are checked
// against them when compiling. Everyone else reads the table through Parameters() in
// command_table.h.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <tuple>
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

/// A row: the member it moves gives the width and the accessors, and names the row's type,
/// so that a member's row is found by type (GCC's null-pointer checks make comparing
/// function addresses no constant expression).
template <auto Member>
struct Row {
  std::string_view key;
  std::uint16_t readCode;
  DeviceUnit unit;
  std::uint32_t defaultValue;
  AcceptedRange accepted;
  std::string_view meaning;

  constexpr ParameterInfo Info() const {
    using T = std::remove_reference_t<decltype(std::declval<CDeviceParameters&>().*Member)>;
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4,
                  "a parameter travels in 1, 2 or 4 bytes");
    return {key,          readCode,     static_cast<int>(sizeof(T)),
            unit,         defaultValue, &Get<Member>,
            &Set<Member>, accepted,     meaning};
  }
};

using P = CDeviceParameters;
using U = DeviceUnit;

/// What the main dialog accepts: a whole number of `unit` from `min` to `max` (the delay's
/// validated range), or up to what the member holds.
constexpr AcceptedRange Whole(const ValueUnit& unit, std::string_view what, std::uint32_t min = 0,
                              std::uint32_t max = std::numeric_limits<std::uint32_t>::max()) {
  return {unit, false, min, max, what};
}

/// The parameters in the order in which every read and write sends them.
inline constexpr std::tuple kRows{
    Row<&P::m_dwShutdownDelay>{"ShutdownDelay", 2, U::Milliseconds, 120000,
                               Whole(kSeconds, "the delay", 10, 6000),
                               "delay between the shut-down command and power-off"},
    Row<&P::m_wTurnOnSettle>{"TurnOnSettle", 4, U::Milliseconds, 1000,
                             Whole(kMilliseconds, "the turn-on settling time"),
                             "settling time of the control signal for the turn-on edge"},
    Row<&P::m_wTurnOffSettle>{"TurnOffSettle", 5, U::Milliseconds, 10000,
                              Whole(kMilliseconds, "the turn-off settling time"),
                              "settling time of the control signal for the turn-off edge"},
    Row<&P::m_wShortPress>{"ShortPress", 6, U::Milliseconds, 1000,
                           Whole(kMilliseconds, "the short-press settling time"),
                           "button settling time for short presses"},
    Row<&P::m_wLongPress>{"LongPress", 7, U::Milliseconds, 4000,
                          Whole(kMilliseconds, "the long-press settling time"),
                          "button settling time for long presses"},
    Row<&P::m_wLowBattSettle>{"LowBattSettle", 9, U::Milliseconds, 10000,
                              Whole(kSeconds, "the low-battery settling time"),
                              "settling time of the low-battery condition"},
    Row<&P::m_wLowBattLevel>{
        "LowBattLevel",
        10,
        U::TenthsOfVolt,
        70,
        {kVolts, true, 0, std::numeric_limits<std::uint32_t>::max(), "the low-battery threshold"},
        "low-battery threshold"},
    // Not shown by the program, which writes back whatever it holds: any value of its width.
    Row<&P::m_byAux>{"Aux",
                     11,
                     U::None,
                     1,
                     {std::nullopt, false, 0, 255, "Aux"},
                     "a device value that the program carries without showing it"},
    Row<&P::m_dwBeepTime>{"BeepTime", 12, U::Milliseconds, 10000,
                          Whole(kSeconds, "the warning time"),
                          "time of the acoustic signals before power is turned off"},
    Row<&P::m_dwOnTimeLimit>{"OnTimeLimit", 13, U::Milliseconds, 900000,
                             Whole(kMinutes, "the on-time limit"), "limited on-time"},
    Row<&P::m_dwMinOffTime>{"MinOffTime", 14, U::Milliseconds, 5000,
                            Whole(kSeconds, "the minimum off-time"),
                            "minimum time between turning off and turning on again"},
    Row<&P::m_dwBootTime>{"BootTime", 15, U::Milliseconds, 240000, Whole(kSeconds, "the boot time"),
                          "time the operating system needs to boot"},
};
using Rows = std::remove_cv_t<decltype(kRows)>;

inline constexpr auto kParameters = std::apply(
    [](const auto&... row) { return std::array<ParameterInfo, sizeof...(row)>{row.Info()...}; },
    kRows);
static_assert(kParameters.size() == kParameterCount,
              "kParameterCount in command_table.h counts the rows of the table");

/// The row of the parameter kept in `Member`; a member without a row does not compile.
template <auto Member>
consteval std::size_t RowOf() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    std::size_t row = sizeof...(I);
    ((std::is_same_v<std::tuple_element_t<I, Rows>, Row<Member>> ? (row = I) : row), ...);
    if (row == sizeof...(I)) throw "this member has no row in the command table";
    return row;
  }
  (std::make_index_sequence<std::tuple_size_v<Rows>>{});
}

}  // namespace zal::rows
