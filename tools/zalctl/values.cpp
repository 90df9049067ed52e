/*
 * Turns NAME=VALUE arguments into a parameter and a device value, and words the refusals.
 * ParseAssignment splits the argument and finds the parameter. ParseValueWithUnit splits off a
 * unit, and Scale multiplies the number by that unit's device units, exactly, in integers.
 * OutOfRange and UnknownParameter word the errors for values the device does not accept and for
 * names not in the table.
 */
#include "values.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "config/config_text.h"
#include "suggestion.h"

namespace zalctl {
namespace {

using zal::ParameterInfo;
using zal::Trim;

bool IsDigits(std::string_view s) {
  // An empty string is not digits, so callers need no separate check for it.
  return !s.empty() && std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); });
}

// The units a value could be written in, to tell what a wrong one is: any suffix of
// letters after the number.
std::string_view TrailingLetters(std::string_view s) {
  // Letters are taken from the end only: "120s" gives "s", and "1.5 min" gives "min" and leaves
  // "1.5 " for the caller to trim.
  std::size_t i = s.size();
  while (i > 0 && std::isalpha(static_cast<unsigned char>(s[i - 1]))) --i;
  return s.substr(i);
}

zal::Error Refuse(const ParameterInfo& p, std::string_view text, std::string_view why,
                  bool withUnits) {
  return zal::BadInput(std::string(p.key) + "=" + Shown(text) + ": " + std::string(why) + "; " +
                       std::string(p.key) + " takes " + AllowedRange(p, withUnits));
}

// number × factor, where number is decimal text with an optional fraction; the result must
// be a whole number within `max`.
zal::Result<std::uint32_t> Scale(const ParameterInfo& p, std::string_view full,
                                 std::string_view number, std::uint64_t factor, bool withUnits) {
  auto refuse = [&](std::string_view why) { return Refuse(p, full, why, withUnits); };
  // Splits at the first dot, so a second dot lands in the fraction and fails IsDigits; "5." and
  // ".5" are numbers, "." alone is not.
  const std::size_t dot = number.find('.');
  std::string_view whole = number.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : number.substr(dot + 1);
  if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction)) ||
      (whole.empty() && fraction.empty()))
    return refuse("not a number");
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // Beyond these lengths no value fits 32 bits, or no fraction comes out whole.
  if (whole.size() > 10) return refuse("too large");
  const std::string unit(zal::WordsOf(p.unit).name);
  const std::string notWhole =
      unit.empty() ? "not a whole number" : "not a whole number of " + unit;
  if (fraction.size() > 9) return refuse(notWhole);

  std::uint64_t digits = 0;
  // Whole and fraction digits form one integer over a power of ten: "1.5" with factor 60 is 15 ×
  // 60 = 900 over 10, which divides to 90.
  for (char c : whole) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  std::uint64_t denominator = 1;
  for (char c : fraction) {
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    denominator *= 10;
  }
  // digits < 10^19 fits; the product may not, so check before multiplying.
  std::uint64_t scaled = 0;
  if (__builtin_mul_overflow(digits, factor, &scaled)) return refuse("too large");
  // "1.01" with factor 60 gives 6060 over 100, which leaves a remainder, so it is not a whole
  // number of device units.
  if (scaled % denominator != 0) return refuse(notWhole);
  const std::uint64_t value = scaled / denominator;
  // Checked only against the parameter's largest value; the accepted range is OutOfRange's check.
  if (value > p.maxValue()) return refuse("too large");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string AllowedRange(const ParameterInfo& p, bool withUnits) {
  // Relies on every parameter having a text entry. Other units are added only when they are asked
  // for and there are any.
  const std::string range = zal::DeviceRange(*zal::FindTextEntry(p.key));
  const std::string_view others = zal::WordsOf(p.unit).otherUnits;
  return withUnits && !others.empty() ? range + " (" + std::string(others) + ")" : range;
}

zal::Result<std::uint32_t> ParseValueWithUnit(const ParameterInfo& p, std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.empty()) return Refuse(p, text, "no value", true);
  // A leading minus is refused before parsing, so "-5" gets its own reason instead of "not a
  // number".
  if (t.front() == '-') return Refuse(p, text, "negative", true);
  const std::string_view letters = TrailingLetters(t);
  const std::string_view number = t.substr(0, t.size() - letters.size());
  if (letters.empty()) return Scale(p, text, t, 1, true);
  if (Trim(number).empty()) return Refuse(p, text, "not a number", true);
  for (const zal::ValueUnit& u : zal::UnitsOf(p.unit))
    if (zal::EqualsIgnoringCase(letters, u.symbol))
      return Scale(p, text, Trim(number), u.devicePerUnit, true);
  return Refuse(p, text, "the unit '" + Shown(letters) + "' does not fit " + std::string(p.key),
                true);
}

std::string UnknownParameter(std::string_view name) {
  std::vector<std::string_view> keys;
  for (const auto& q : zal::Parameters()) keys.push_back(q.key);
  const std::string head = "'" + Shown(name) + "': no such parameter";
  // The full list of names is given only when no name is near enough to suggest.
  if (const auto nearest = Nearest(name, keys)) return head + "; did you mean " + *nearest + "?";
  std::string names;
  for (std::string_view k : keys) names += " " + std::string(k);
  return head + "; the names are" + names;
}

std::optional<zal::Error> OutOfRange(const ParameterInfo& p, std::uint32_t value,
                                     std::string_view given, std::string_view file) {
  if (p.Accepts(value)) return std::nullopt;
  const zal::AcceptedRange& a = p.accepted;
  const zal::DeviceUnitWords& unit = zal::WordsOf(p.unit);
  const std::string_view text = Trim(given);
  const bool bare = IsDigits(text);
  std::string s = (file.empty() ? "" : std::string(file) + ": ") + std::string(p.key) + "=" +
                  Shown(text) + " is " + std::to_string(value) +
                  (unit.name.empty() ? "" : " " + std::string(unit.name));
  // The hint is worded for the command line or, when a file is named, for a configuration file.
  if (bare && !unit.inWords.empty())
    s += file.empty() ? " (a bare number is in " + std::string(unit.inWords) + ")"
                      : " (a configuration file gives " + std::string(unit.inWords) + ")";
  s += "; " + std::string(a.what) + " must be " + a.Words(p.maxValue());
  // A bare number meant in the unit the program shows: what to write instead.
  if (bare && a.shown && a.shown->devicePerUnit != 1) {
    // Widened to 64 bits so the product cannot wrap before it is checked. With 60 device units per
    // shown unit, a bare 2 is meant as 120: the command line suggests 2 with the unit's symbol, a
    // file suggests 120.
    const std::uint64_t meant = std::uint64_t(value) * a.shown->devicePerUnit;
    if (meant <= p.maxValue() && p.Accepts(static_cast<std::uint32_t>(meant)))
      s += ": did you mean " +
           (file.empty() ? std::to_string(value) + std::string(a.shown->symbol)
                         : std::to_string(meant)) +
           "?";
  }
  return zal::BadInput(s);
}

zal::Result<Assignment> ParseAssignment(std::string_view argument) {
  const std::size_t eq = argument.find('=');
  // Only the first '=' splits, so the value may itself contain one.
  if (eq == std::string_view::npos)
    return zal::BadInput("'" + Shown(argument) +
                         "': expected NAME=VALUE, such as ShutdownDelay=120s");
  const std::string_view name = Trim(argument.substr(0, eq));
  const std::string_view value = argument.substr(eq + 1);
  if (name.empty()) return zal::BadInput("'" + Shown(argument) + "': no name before '='");
  // Any text entry with no parameter behind it gets the FirmwareRev message, before the parameter
  // lookup.
  if (const zal::TextEntry* e = zal::FindTextEntry(name); e && !e->parameter)
    return zal::BadInput(
        "FirmwareRev: the firmware revision is read from the device, never written");
  const ParameterInfo* p = zal::FindParameter(name);
  if (!p) return zal::BadInput(UnknownParameter(name));
  // The value is passed untrimmed; ParseValueWithUnit trims it itself and quotes it as given.
  auto parsed = ParseValueWithUnit(*p, value);
  if (!parsed.ok()) return parsed.error();
  return Assignment{p, parsed.value()};
}

}  // namespace zalctl
