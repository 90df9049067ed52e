/*
 * Lists every parameter of the command table in two forms. The text form gives two lines per
 * parameter and ends with a note on Aux. The JSON form is one object whose array holds each
 * parameter's device unit, shown unit, range in device units, accepted words and default. An empty
 * unit name from WordsOf means a bare number in the text and null in the JSON.
 */
#include "params_listing.h"

#include "config/command_table.h"
#include "json_writer.h"
#include "report.h"

namespace zalctl {
namespace {

using zal::ParameterInfo;

std::string DeviceUnitName(const ParameterInfo& p) {
  const std::string_view name = zal::WordsOf(p.unit).name;
  // An empty unit name reads "a bare number"; any other reads "in " and the name.
  return name.empty() ? "a bare number" : "in " + std::string(name);
}

// "120000 ms (120 s)"; the shown value only where it is another unit.
std::string WithShown(const ParameterInfo& p, std::uint32_t device) {
  const std::string_view unit = zal::WordsOf(p.unit).name;
  std::string s = std::to_string(device) + (unit.empty() ? "" : " " + std::string(unit));
  if (p.accepted.shown && p.accepted.shown->devicePerUnit != 1)
    s += " (" + p.accepted.Shown(device) + ")";
  return s;
}

}  // namespace

std::string ParamsText() {
  std::string out;
  for (const ParameterInfo& p : zal::Parameters()) {
    const zal::AcceptedRange& a = p.accepted;
    out += std::string(p.key) + ": " + std::string(p.meaning) + "\n";
    out += "    " + DeviceUnitName(p) + ", " +
           (a.shown ? "shown in " + std::string(a.shown->symbol)
                    : std::string("not shown by ZalConfig")) +
           "; accepts " + a.Words(p.maxValue());
    // The range in device units is added only when the shown unit differs from the device unit by
    // a factor other than 1; otherwise the accepted words already give it.
    if (a.shown && a.shown->devicePerUnit != 1)
      out += " (" + std::to_string(a.MinDevice()) + " to " +
             std::to_string(a.MaxDevice(p.maxValue())) + " " +
             std::string(zal::WordsOf(p.unit).name) + ")";
    out += "; default " + WithShown(p, p.defaultValue) + "\n";
  }
  out +=
      "Aux is a value of the device that ZalConfig reads and writes back unchanged without "
      "showing it; what it does is the device's own.\n";
  return out;
}

std::string ParamsJson() {
  JsonWriter j;
  // The version and the command come first in the object, ahead of the parameter list.
  j.BeginObject().Key("version").Number(kJsonVersion).Key("command").String("params");
  j.Key("parameters").BeginArray();
  for (const ParameterInfo& p : zal::Parameters()) {
    const zal::AcceptedRange& a = p.accepted;
    const std::string_view unit = zal::WordsOf(p.unit).name;
    j.BeginObject().Key("name").String(p.key).Key("width").Number(
        static_cast<std::uint64_t>(p.width));
    j.Key("deviceUnit");
    // Each conditional calls one of two writer methods only for its effect, so either way exactly
    // one value follows the key.
    unit.empty() ? j.Null() : j.String(unit);
    j.Key("shownUnit");
    a.shown ? j.String(a.shown->symbol) : j.Null();
    // min and max are always in device units, whatever unit the program shows.
    j.Key("min").Number(a.MinDevice()).Key("max").Number(a.MaxDevice(p.maxValue()));
    j.Key("accepted").String(a.Words(p.maxValue()));
    j.Key("default").Number(p.defaultValue).Key("meaning").String(p.meaning);
    j.EndObject();
  }
  j.EndArray().EndObject();
  return j.str();
}

}  // namespace zalctl
