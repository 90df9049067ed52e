#include "stop_signals.h"

#include <csignal>

namespace zalctl {
namespace {

zal::Cancellation* gCancel = nullptr;

// The C runtime has no SIGHUP; closing the console window raises no signal it catches.
constexpr int kStopSignals[] = {SIGINT, SIGTERM};

extern "C" void OnStopSignal(int signal) {
  std::signal(signal, &OnStopSignal);  // the C runtime puts the default back before each call
  gCancel->Request(signal);
}

}  // namespace

bool InstallStopSignals(zal::Cancellation& cancel) {
  gCancel = &cancel;
  bool ok = true;
  for (int signal : kStopSignals) ok = std::signal(signal, &OnStopSignal) != SIG_ERR && ok;
  return ok;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
  }
  return "signal " + std::to_string(signal);
}

}  // namespace zalctl
