/*
 * Groups the parameters of a cut-off write by each one's WriteState into confirmed, unconfirmed
 * and not sent, then renders the groups as text or as a JSON object. Both renderers call
 * AccountOf, so they always agree. Parameters appear by their table keys, in table order.
 */
#include "cut_off_report.h"

namespace zalctl {
namespace {

std::string Names(const std::vector<std::size_t>& indices) {
  std::string s;
  for (std::size_t i : indices)
    s += (s.empty() ? "" : ", ") + std::string(zal::Parameters()[i].key);
  return s;
}

void NameArray(JsonWriter& j, const char* key, const std::vector<std::size_t>& indices) {
  j.Key(key).BeginArray();
  for (std::size_t i : indices) j.String(zal::Parameters()[i].key);
  j.EndArray();
}

}  // namespace

CutOffAccount AccountOf(const PortReport& r) {
  CutOffAccount a;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    switch (r.writes[i]) {
      case WriteState::Confirmed: a.confirmed.push_back(i); break;
      case WriteState::Unconfirmed: a.unconfirmed.push_back(i); break;
      case WriteState::NotSent:
        // A value the device holds already needed no write.
        if (r.before && r.target && (*r.before)[i] != (*r.target)[i]) a.notSent.push_back(i);
        break;
    }
  }
  return a;
}

std::string CutOffText(const PortReport& r) {
  const CutOffAccount a = AccountOf(r);
  std::string out = r.port.Label() + ": " + ProblemWords(r) + "\n";
  out += "  written and confirmed: " + (a.confirmed.empty() ? "none" : Names(a.confirmed)) + "\n";
  // The unconfirmed line appears only when that group has members. The other two lines always
  // print, with "none" when empty.
  if (!a.unconfirmed.empty())
    out += "  sent, not confirmed (the device may hold the old or the new value): " +
           Names(a.unconfirmed) + "\n";
  out += "  not written: " + (a.notSent.empty() ? "none" : Names(a.notSent)) + "\n";
  return out;
}

void CutOffJson(JsonWriter& j, const PortReport& r) {
  const CutOffAccount a = AccountOf(r);
  j.Key("cutOff").BeginObject();
  // The JSON always carries all three arrays, empty ones included.
  NameArray(j, "confirmed", a.confirmed);
  NameArray(j, "unconfirmed", a.unconfirmed);
  NameArray(j, "notSent", a.notSent);
  j.EndObject();
}

}  // namespace zalctl
