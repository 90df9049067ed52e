// Runs a job on every port at once, one thread per port, and combines their statuses.
#pragma once

#include <vector>

#include "port_run.h"

namespace zalctl {

/// The reports in the order of the targets.
std::vector<PortReport> RunBatch(const std::vector<PortTarget>& targets, const Job& job,
                                 Console& console);

/// The run's exit status from the ports': the worst of them, where bad input (2) is worse
/// than a failure (1), a failure worse than differences (3), and those worse than
/// success (0). For probe: 0 when any device answers, otherwise 1.
int CombinedStatus(Command command, const std::vector<int>& statuses);

}  // namespace zalctl
