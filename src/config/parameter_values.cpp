/*
 * Builds the defaults from the command table and copies values between the set's members and the
 * flat array through each row's accessors, in table order.
 */
#include "config/parameter_values.h"

#include "config/parameter_rows.h"

namespace zal {

constinit const ParameterValues kDefaultValues = [] {
  ParameterValues::Array v{};
  for (std::size_t i = 0; i < kParameterCount; ++i) v[i] = rows::kParameters[i].defaultValue;
  return ParameterValues(v);
}();

ParameterValues ValuesOf(const CDeviceParameters& p) {
  ParameterValues v;
  for (std::size_t i = 0; i < kParameterCount; ++i) v[i] = rows::kParameters[i].get(p);
  return v;
}

void SetValues(CDeviceParameters& p, const ParameterValues& values) {
  // Each set casts to the member's width: 300 put into the one-byte m_byAux becomes 44.
  for (std::size_t i = 0; i < kParameterCount; ++i) rows::kParameters[i].set(p, values[i]);
}

}  // namespace zal
