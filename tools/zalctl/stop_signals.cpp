#include "stop_signals.h"

#include <csignal>

namespace zalctl {
namespace {

zal::Cancellation* gCancel = nullptr;

#ifdef SIGHUP
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
#endif

extern "C" void OnStopSignal(int signal) {
#ifdef _WIN32
  std::signal(signal, &OnStopSignal);  // the C runtime puts the default back before each call
#endif
  gCancel->Request(signal);
}

}  // namespace

bool InstallStopSignals(zal::Cancellation& cancel) {
  gCancel = &cancel;
  bool ok = true;
  for (int signal : kStopSignals) {
#ifdef _WIN32
    ok = std::signal(signal, &OnStopSignal) != SIG_ERR && ok;
#else
    // No SA_RESTART: a wait of the port returns early and is resumed for the time left.
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
#endif
  }
  return ok;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
#endif
  }
  return "signal " + std::to_string(signal);
}

}  // namespace zalctl
