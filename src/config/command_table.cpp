#include "config/command_table.h"

#include <algorithm>

#include "config/parameter_rows.h"
#include "platform/system/text.h"

namespace zal {
namespace {

using rows::kParameters;

}  // namespace

const std::array<ParameterInfo, kParameterCount>& Parameters() { return kParameters; }

const ParameterInfo* FindParameter(std::string_view key) {
  for (const auto& p : kParameters)
    if (EqualsIgnoringCase(p.key, key)) return &p;
  return nullptr;
}

const std::array<TextEntry, kTextEntryCount>& TextEntries() {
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
  for (const auto& p : kParameters)
    if (p.readCode == code || p.writeCode() == code) return &p;
  return nullptr;
}

}  // namespace zal
