/*
 * Parses and formats the INI-style configuration text. ParseConfigText walks the text line by
 * line, refuses at the first bad line with its number, and hands each value to ParseDeviceValue,
 * which holds it to the entry's byte width. Values land in ConfigText by transfer-order index,
 * with the firmware revision kept apart, and Over lays them on a full set of values.
 * FormatConfigText writes the section header, then the entries in TextEntries order.
 */
#include "config/config_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/system/text.h"
#include "platform/system/wording.h"

namespace zal {
namespace {

constexpr std::string_view kSection = "ZAL";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string KeyList() {
  std::string names;
  for (const auto& e : TextEntries()) names += (names.empty() ? "" : " ") + std::string(e.key);
  return names;
}

// Builds messages such as "ShortPress=abc: not a whole number in device units; ShortPress takes 0
// to 65535 ms", with `why` translated through lookUp.
Error Refuse(const TextEntry& e, std::string_view text, std::string_view why, TextLookUp lookUp) {
  return BadInput(Say(lookUp, "%1=%2: %3; %1 takes %4",
                      {e.key, Shown(text), Say(lookUp, why), DeviceRange(e, lookUp)}));
}

}  // namespace

// True also for a text of comments alone, or with no [ZAL] header and no entries, since parsing
// such a text succeeds with nothing set.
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

std::string DeviceRange(const TextEntry& e, TextLookUp lookUp) {
  const std::string most = std::to_string(e.maxValue());
  const std::string_view unit = WordsOf(e.unit).name;
  return unit.empty() ? Say(lookUp, "0 to %1, without a unit", {most})
                      : Say(lookUp, "0 to %1 %2", {most, unit});
}

Result<std::uint32_t> ParseDeviceValue(const TextEntry& e, std::string_view text,
                                       TextLookUp lookUp) {
  std::string_view t = Trim(text);
  if (t.empty()) return Refuse(e, text, N_("no value"), lookUp);
  // Tested before the digits only to name the fault; "+5" gets the not-a-whole-number message.
  if (t.front() == '-') return Refuse(e, text, N_("negative"), lookUp);
  if (!std::ranges::all_of(t, [](unsigned char c) { return std::isdigit(c); }))
    return Refuse(e, text, N_("not a whole number in device units"), lookUp);
  while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
  // Leading zeros are stripped first, so "0000065535" counts as five digits. At most ten digits
  // keep from_chars within 64 bits, and the width check then refuses, for example, 65536 for a
  // 2-byte entry.
  std::uint64_t value = 0;
  // Beyond ten digits no value fits 32 bits.
  if (t.size() > 10) return Refuse(e, text, N_("too large"), lookUp);
  std::from_chars(t.data(), t.data() + t.size(), value);
  if (value > e.maxValue()) return Refuse(e, text, N_("too large"), lookUp);
  return static_cast<std::uint32_t>(value);
}

Result<ConfigText> ParseConfigText(std::string_view text, std::string_view source,
                                   TextLookUp lookUp) {
  ConfigText result;
  // The line each key was given on, to name both lines of a duplicate.
  std::array<int, kTextEntryCount> seenAt{};
  int sectionAt = 0;  // the line of the [ZAL] header, 0 before it

  // Only at the very start; the mark anywhere else stays part of its line.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t nl = text.find('\n');
    const std::string_view line = Trim(text.substr(0, nl));
    // A last line without '\n' ends the loop, and a final '\n' leaves no extra line to count.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    auto refuse = [&](const std::string& why) {
      return BadInput(Say(lookUp, "%1, line %2: %3", {source, std::to_string(number), why}));
    };

    // Blank and comment lines are skipped even before the header, while the line counter still
    // advances for them.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']')
        return refuse(Say(lookUp, "'%1': a section header ends with ']'", {Shown(line)}));
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (!EqualsIgnoringCase(name, kSection))
        return refuse(
            Say(lookUp, "unknown section [%1]; the file has one section, [ZAL]", {Shown(name)}));
      if (sectionAt)
        return refuse(Say(lookUp,
                          "a second [%1] header (the first is on line %2); the file has one "
                          "section, [ZAL]",
                          {Shown(name), std::to_string(sectionAt)}));
      sectionAt = number;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      return refuse(
          Say(lookUp, "'%1': expected KEY=VALUE, a [ZAL] header or a ';' comment", {Shown(line)}));
    // The '=' test comes first, so a stray word before the header gets the KEY=VALUE message.
    if (!sectionAt)
      return refuse(Say(lookUp, "'%1' comes before the [ZAL] section header", {Shown(line)}));
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));

    const TextEntry* entry = FindTextEntry(key);
    if (!entry)
      return refuse(Say(lookUp, "unknown key '%1'; the keys are %2", {Shown(key), KeyList()}));
    // The slot is the position in TextEntries, 0 for FirmwareRev. Keys match without case, so
    // "shortpress" after "ShortPress" is a duplicate.
    const auto slot = static_cast<std::size_t>(entry - TextEntries().data());
    if (seenAt[slot])
      return refuse(Say(lookUp, "%1 given twice (first on line %2)",
                        {entry->key, std::to_string(seenAt[slot])}));
    auto v = ParseDeviceValue(*entry, value, lookUp);
    if (!v.ok()) return refuse(v.error().words);
    seenAt[slot] = number;
    if (!entry->parameter) {
      // ParseDeviceValue already held it to width 1, so the cast keeps the value.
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
    // Every parameter is written, unlike FirmwareRev, and lines end in '\n' alone.
    out += std::string(e.key) + "=" + std::to_string(values[*e.parameter]) + "\n";
  }
  return out;
}

}  // namespace zal
