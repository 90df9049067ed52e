// SIGINT, SIGTERM and SIGHUP during a run: a request to stop between two exchanges, so
// that the exchange on the line finishes, the session is ended and the port given back.
#pragma once

#include <string>

#include "link/cancellation.h"

namespace zalctl {

/// From here on, each of the stop signals (SIGHUP where the system has it) requests a stop
/// through `cancel`, with the signal's number as the reason, instead of ending the process.
/// The handler does nothing else. `cancel` must live until the process ends. False when a
/// handler could not be installed.
bool InstallStopSignals(zal::Cancellation& cancel);

/// "SIGINT", "SIGTERM", "SIGHUP"; "signal N" for any other.
std::string SignalName(int signal);

/// The exit status after the stop signal `signal`: 128 plus its number.
inline int StatusAfterSignal(int signal) { return 128 + signal; }

}  // namespace zalctl
