#include "config_file.h"

#include <algorithm>
#include <cctype>

#include "config/device_parameters.h"

namespace zalctl {
namespace {

constexpr std::string_view kSection = "ZAL";
constexpr std::string_view kFirmwareKey = "FirmwareRev";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string KeyList() {
  std::string names(kFirmwareKey);
  for (const auto& p : zal::Parameters()) names += " " + std::string(p.key);
  return names;
}

}  // namespace

bool ConfigFile::Empty() const {
  return !firmwareRev && std::ranges::none_of(values, [](const auto& v) { return v.has_value(); });
}

std::size_t IndexOf(const zal::ParameterInfo& p) {
  return static_cast<std::size_t>(&p - zal::Parameters().data());
}

std::variant<ConfigFile, InputError> ParseConfigFile(std::string_view text,
                                                     std::string_view source) {
  ConfigFile file;
  // The line each key was given on, to name both lines of a duplicate.
  std::array<int, zal::kParameterCount> seenAt{};
  int firmwareSeenAt = 0;
  bool inSection = false;

  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    const std::string_view line = Trim(raw);
    const std::string where = std::string(source) + ", line " + std::to_string(number) + ": ";
    auto refuse = [&](const std::string& why) { return InputError{where + why}; };

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return refuse("'" + Shown(line) + "': a section header ends with ']'");
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (!EqualsIgnoringCase(name, kSection))
        return refuse("unknown section [" + Shown(name) + "]; the file has one section, [ZAL]");
      inSection = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      return refuse("'" + Shown(line) + "': expected KEY=VALUE, a [ZAL] header or a ';' comment");
    if (!inSection) return refuse("'" + Shown(line) + "' comes before the [ZAL] section header");
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));

    if (EqualsIgnoringCase(key, kFirmwareKey)) {
      if (firmwareSeenAt) return refuse("FirmwareRev given twice (first on line " + std::to_string(firmwareSeenAt) + ")");
      static constexpr zal::ParameterInfo kFirmware{"FirmwareRev", zal::kReadFirmwareRev, 1,
                                                    zal::DeviceUnit::None, 0, nullptr, nullptr};
      auto v = ParseDeviceValue(kFirmware, value);
      if (auto* e = std::get_if<InputError>(&v)) return refuse(e->message);
      file.firmwareRev = static_cast<std::uint8_t>(std::get<std::uint32_t>(v));
      firmwareSeenAt = number;
      continue;
    }
    const zal::ParameterInfo* p = zal::FindParameter(key);
    if (!p) return refuse("unknown key '" + Shown(key) + "'; the keys are " + KeyList());
    const std::size_t i = IndexOf(*p);
    if (seenAt[i])
      return refuse(std::string(p->key) + " given twice (first on line " + std::to_string(seenAt[i]) + ")");
    auto v = ParseDeviceValue(*p, value);
    if (auto* e = std::get_if<InputError>(&v)) return refuse(e->message);
    file.values[i] = std::get<std::uint32_t>(v);
    seenAt[i] = number;
  }
  return file;
}

std::string FormatConfigFile(const zal::CDeviceParameters& values,
                             std::optional<std::uint8_t> firmwareRev) {
  std::string out = "[ZAL]\n";
  if (firmwareRev) out += std::string(kFirmwareKey) + "=" + std::to_string(*firmwareRev) + "\n";
  for (const auto& p : zal::Parameters())
    out += std::string(p.key) + "=" + std::to_string(p.get(values)) + "\n";
  return out;
}

}  // namespace zalctl
