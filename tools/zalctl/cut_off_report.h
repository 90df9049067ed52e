// What a write that was cut off before its end (by a signal) did to the device: the one
// place that tells which parameters were written and confirmed and which were not.
#pragma once

#include <string>
#include <vector>

#include "json_writer.h"
#include "port_report.h"

namespace zalctl {

/// The parameters of a cut-off write by what became of them, in table order.
struct CutOffWrite {
  std::vector<std::size_t> confirmed;    ///< written, and the device answered the write
  std::vector<std::size_t> unconfirmed;  ///< sent, no good answer: the device may hold either
  std::vector<std::size_t> notWritten;   ///< to be changed, never sent
};
CutOffWrite SummarizeCutOff(const PortReport& report);

/// The text report of a cut-off write, lines ending in a line feed.
std::string CutOffText(const PortReport& report);

/// The member "stopped" of a port's JSON object, for any run a signal stopped: the signal,
/// and for a cut-off write the names in each group.
void CutOffJson(JsonWriter& json, const PortReport& report);

}  // namespace zalctl
