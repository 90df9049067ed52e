// What a write that was cut off before its end (by a signal, or a device gone silent) did
// to the device: the one place that tells which parameters were written and confirmed and
// which were not.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "json_writer.h"
#include "port_report.h"

namespace zalctl {

/// The parameters a cut-off write was to change, by how far each got, in table order.
struct CutOffAccount {
  std::vector<std::size_t> confirmed;    ///< written, and the device answered the write
  std::vector<std::size_t> unconfirmed;  ///< sent, no good answer: the device may hold either
  std::vector<std::size_t> notSent;      ///< to be changed, never sent
};
CutOffAccount AccountOf(const PortReport& report);

/// The text report of a cut-off write, lines ending in a line feed.
std::string CutOffText(const PortReport& report);

/// The member "cutOff" of a cut-off write's JSON object: the names in each group.
void CutOffJson(JsonWriter& json, const PortReport& report);

}  // namespace zalctl
