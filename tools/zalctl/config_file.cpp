#include "config_file.h"

#include "config/device_parameters.h"

namespace zalctl {

std::size_t IndexOf(const zal::ParameterInfo& p) {
  return static_cast<std::size_t>(&p - zal::Parameters().data());
}

std::variant<ConfigFile, InputError> ParseConfigFile(std::string_view text,
                                                     std::string_view source) {
  return zal::ParseConfigText(text, source);
}

std::string FormatConfigFile(const zal::CDeviceParameters& values,
                             std::optional<std::uint8_t> firmwareRev) {
  std::array<std::uint32_t, zal::kParameterCount> v{};
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) v[i] = zal::Parameters()[i].get(values);
  return zal::FormatConfigText(v, firmwareRev);
}

}  // namespace zalctl
