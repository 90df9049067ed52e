// SIGTERM and SIGINT as something a poll() can wait for: the handler notes the request and
// wakes a pipe. Waits that are not poll() calls (the paced sending schedule) are cut short
// by the signal itself, as no handler is installed with SA_RESTART.
#pragma once

namespace zal::sim {

/// Installs the handlers (once) and ignores SIGPIPE. Returns false if that failed.
bool InstallStopSignals();
/// A stop has been asked for.
bool StopRequested();
/// Readable once a stop has been asked for.
int StopFd();

}  // namespace zal::sim
