// Why a port did not open, in zalctl's words: the core's diagnosis, with the port named
// as zalctl names it and the ways of choosing another port that zalctl offers.
#pragma once

#include <string>

#include "config/open_diagnosis.h"
#include "port_target.h"

namespace zalctl {

using zal::DeviceFacts;
using zal::GatherFacts;
using zal::ProcessInfo;

/// Several lines, the first naming the port and the failure; no trailing newline.
std::string ExplainOpenError(const PortTarget& port, const zal::OpenError& error,
                             const DeviceFacts& facts);

}  // namespace zalctl
