#include "cut_off_report.h"

#include "stop_signals.h"

namespace zalctl {
namespace {

std::string Names(const std::vector<std::size_t>& indices) {
  std::string s;
  for (std::size_t i : indices) s += (s.empty() ? "" : ", ") + std::string(zal::Parameters()[i].key);
  return s;
}

void NameArray(JsonWriter& j, const char* key, const std::vector<std::size_t>& indices) {
  j.Key(key).BeginArray();
  for (std::size_t i : indices) j.String(zal::Parameters()[i].key);
  j.EndArray();
}

}  // namespace

CutOffWrite SummarizeCutOff(const PortReport& r) {
  CutOffWrite w;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    switch (r.writes[i]) {
      case WriteState::Confirmed: w.confirmed.push_back(i); break;
      case WriteState::Unconfirmed: w.unconfirmed.push_back(i); break;
      case WriteState::NotSent:
        // A value the device holds already needed no write.
        if (r.before && r.target && (*r.before)[i] != (*r.target)[i]) w.notWritten.push_back(i);
        break;
    }
  }
  return w;
}

std::string CutOffText(const PortReport& r) {
  const CutOffWrite w = SummarizeCutOff(r);
  std::string out = r.port.Label() + ": " + r.problem + "\n";
  out += "  written and confirmed: " + (w.confirmed.empty() ? "none" : Names(w.confirmed)) + "\n";
  if (!w.unconfirmed.empty())
    out += "  sent, not confirmed (the device may hold the old or the new value): " +
           Names(w.unconfirmed) + "\n";
  out += "  not written: " + (w.notWritten.empty() ? "none" : Names(w.notWritten)) + "\n";
  return out;
}

void CutOffJson(JsonWriter& j, const PortReport& r) {
  j.Key("stopped").BeginObject().Key("signal").String(SignalName(r.stoppedBy));
  if (r.cutOff) {
    const CutOffWrite w = SummarizeCutOff(r);
    NameArray(j, "written", w.confirmed);
    NameArray(j, "unconfirmed", w.unconfirmed);
    NameArray(j, "notWritten", w.notWritten);
  }
  j.EndObject();
}

}  // namespace zalctl
