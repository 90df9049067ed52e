/*
 * Turns SIGTERM and SIGINT into a flag plus a byte on a nonblocking pipe, so StopRequested() can
 * be polled and StopFd() can wake a poll().
 */
#include "stop_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zal::sim {
namespace {

volatile sig_atomic_t gStop = 0;
int gPipe[2] = {-1, -1};

void OnStop(int) {
  // The write below may change errno, which the interrupted code may still be reading.
  const int saved = errno;
  gStop = 1;
  const char byte = 1;
  // The pipe is nonblocking, so a full pipe drops the byte instead of blocking the handler; gStop
  // still records the stop.
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool InstallStopSignals() {
  // An open pipe means an earlier call already succeeded.
  if (gPipe[0] >= 0) return true;
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction sa {};
  sa.sa_handler = &OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  if (::sigaction(SIGTERM, &sa, nullptr) != 0 || ::sigaction(SIGINT, &sa, nullptr) != 0)
    return false;
  // A reader of standard output that went away must not end the device.
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

bool StopRequested() { return gStop != 0; }

int StopFd() { return gPipe[0]; }

}  // namespace zal::sim
