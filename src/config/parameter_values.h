// The twelve values that a transfer moves, one per row of the command table and in its
// order: what a device holds, what a configuration text gives in full, the defaults, a
// backup. Everything outside the parameter set passes values in this one shape; the set's
// named members meet it in ValuesOf and SetValues alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/command_table.h"

namespace zal {

class CDeviceParameters;

class ParameterValues {
 public:
  using Array = std::array<std::uint32_t, kParameterCount>;

  /// All zero; the defaults are kDefaultValues.
  constexpr ParameterValues() = default;
  /// The values in the command table's order.
  constexpr ParameterValues(const Array& values) : values_(values) {}

  /// By the row's place in the command table.
  constexpr std::uint32_t& operator[](std::size_t row) { return values_[row]; }
  constexpr std::uint32_t operator[](std::size_t row) const { return values_[row]; }
  /// Checked: a row beyond the table throws std::out_of_range.
  std::uint32_t& at(std::size_t row) { return values_.at(row); }
  std::uint32_t at(std::size_t row) const { return values_.at(row); }
  std::uint32_t& operator[](const ParameterInfo& p) { return values_[IndexOf(p)]; }
  std::uint32_t operator[](const ParameterInfo& p) const { return values_[IndexOf(p)]; }

  constexpr auto begin() const { return values_.begin(); }
  constexpr auto end() const { return values_.end(); }

  constexpr bool operator==(const ParameterValues&) const = default;

 private:
  Array values_{};
};

/// The command table's defaults: what a new parameter set and a new simulated device hold.
extern const ParameterValues kDefaultValues;

/// The values `p` holds.
ParameterValues ValuesOf(const CDeviceParameters& p);
/// Puts `values` into `p`; each member takes its row's value.
void SetValues(CDeviceParameters& p, const ParameterValues& values);

}  // namespace zal
