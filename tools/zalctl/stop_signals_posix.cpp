#include "stop_signals.h"

#include <csignal>

namespace zalctl {
namespace {

zal::Cancellation* gCancel = nullptr;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnStopSignal(int signal) { gCancel->Request(signal); }

}  // namespace

bool InstallStopSignals(zal::Cancellation& cancel) {
  gCancel = &cancel;
  bool ok = true;
  for (int signal : kStopSignals) {
    // No SA_RESTART: a wait of the port returns early and is resumed for the time left.
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
  }
  return ok;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "signal " + std::to_string(signal);
}

}  // namespace zalctl
