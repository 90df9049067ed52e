/*
 * Keeps the simulated device's parameters and firmware revision, and leaves all parsing and
 * formatting of its state text to config_text.
 */
#include "device/device_model.h"

#include "config/config_text.h"

namespace zal::sim {
DeviceModel::DeviceModel() = default;

// Masks with the parameter's maxValue, so with a maxValue of 255 a value of 300 is kept as 44.
void DeviceModel::setValue(std::size_t index, std::uint32_t value) {
  values_.at(index) = value & Parameters()[index].maxValue();
}

StateParse ParseState(std::string_view text, DeviceModel& model, std::string_view source) {
  StateParse result;
  auto parsed = ParseConfigText(text, source);
  // The whole text is parsed before model changes, so a malformed file leaves it untouched.
  if (!parsed.ok()) {
    result.error = parsed.error().words;
    return result;
  }
  const ConfigText& state = parsed.value();
  for (std::size_t i = 0; i < kParameterCount; ++i)
    if (state.values[i]) model.setValue(i, *state.values[i]);
  if (state.firmwareRev) model.setFirmwareRev(*state.firmwareRev);
  result.firmwareGiven = state.firmwareRev.has_value();
  return result;
}

std::string RenderState(const DeviceModel& model) {
  return FormatConfigText(model.values(), model.firmwareRev());
}

}  // namespace zal::sim
