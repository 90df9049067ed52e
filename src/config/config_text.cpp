#include "config/config_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/system/text.h"

namespace zal {
namespace {

constexpr std::string_view kSection = "ZAL";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string KeyList() {
  std::string names;
  for (const auto& e : TextEntries()) names += (names.empty() ? "" : " ") + std::string(e.key);
  return names;
}

Error Refuse(const TextEntry& e, std::string_view text, std::string_view why) {
  return BadInput(std::string(e.key) + "=" + Shown(text) + ": " + std::string(why) + "; " +
                  std::string(e.key) + " takes " + DeviceRange(e));
}

}  // namespace

bool ConfigText::Empty() const { return !firmwareRev && !NamesParameter(); }

bool ConfigText::NamesParameter() const {
  return std::ranges::any_of(values, [](const auto& v) { return v.has_value(); });
}

ParameterValues ConfigText::Over(const ParameterValues& base) const {
  ParameterValues result = base;
  for (std::size_t i = 0; i < kParameterCount; ++i)
    if (values[i]) result[i] = *values[i];
  return result;
}

std::string DeviceRange(const TextEntry& e) {
  const std::string range = "0 to " + std::to_string(e.maxValue());
  const std::string_view unit = WordsOf(e.unit).name;
  return unit.empty() ? range + ", without a unit" : range + " " + std::string(unit);
}

Result<std::uint32_t> ParseDeviceValue(const TextEntry& e, std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return Refuse(e, text, "no value");
  if (t.front() == '-') return Refuse(e, text, "negative");
  if (!std::ranges::all_of(t, [](unsigned char c) { return std::isdigit(c); }))
    return Refuse(e, text, "not a whole number in device units");
  while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
  std::uint64_t value = 0;
  // Beyond ten digits no value fits 32 bits.
  if (t.size() > 10) return Refuse(e, text, "too large");
  std::from_chars(t.data(), t.data() + t.size(), value);
  if (value > e.maxValue()) return Refuse(e, text, "too large");
  return static_cast<std::uint32_t>(value);
}

Result<ConfigText> ParseConfigText(std::string_view text, std::string_view source) {
  ConfigText result;
  // The line each key was given on, to name both lines of a duplicate.
  std::array<int, kTextEntryCount> seenAt{};
  int sectionAt = 0;  // the line of the [ZAL] header, 0 before it

  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t nl = text.find('\n');
    const std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    auto refuse = [&](const std::string& why) {
      return BadInput(std::string(source) + ", line " + std::to_string(number) + ": " + why);
    };

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']')
        return refuse("'" + Shown(line) + "': a section header ends with ']'");
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (!EqualsIgnoringCase(name, kSection))
        return refuse("unknown section [" + Shown(name) + "]; the file has one section, [ZAL]");
      if (sectionAt)
        return refuse("a second [" + Shown(name) + "] header (the first is on line " +
                      std::to_string(sectionAt) + "); the file has one section, [ZAL]");
      sectionAt = number;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      return refuse("'" + Shown(line) + "': expected KEY=VALUE, a [ZAL] header or a ';' comment");
    if (!sectionAt) return refuse("'" + Shown(line) + "' comes before the [ZAL] section header");
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));

    const TextEntry* entry = FindTextEntry(key);
    if (!entry) return refuse("unknown key '" + Shown(key) + "'; the keys are " + KeyList());
    const auto slot = static_cast<std::size_t>(entry - TextEntries().data());
    if (seenAt[slot])
      return refuse(std::string(entry->key) + " given twice (first on line " +
                    std::to_string(seenAt[slot]) + ")");
    auto v = ParseDeviceValue(*entry, value);
    if (!v.ok()) return refuse(v.error().words);
    seenAt[slot] = number;
    if (!entry->parameter) {
      result.firmwareRev = static_cast<std::uint8_t>(v.value());
    } else {
      result.values[IndexOf(*entry->parameter)] = v.value();
    }
  }
  return result;
}

std::string FormatConfigText(const ParameterValues& values,
                             std::optional<std::uint8_t> firmwareRev) {
  std::string out = "[" + std::string(kSection) + "]\n";
  for (const auto& e : TextEntries()) {
    if (!e.parameter) {
      if (firmwareRev) out += std::string(e.key) + "=" + std::to_string(*firmwareRev) + "\n";
      continue;
    }
    out += std::string(e.key) + "=" + std::to_string(values[*e.parameter]) + "\n";
  }
  return out;
}

}  // namespace zal
