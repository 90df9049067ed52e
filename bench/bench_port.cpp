// What the termios port costs per exchange on a pseudo-terminal: opening (with its checks,
// the lock and the flush of stale input), the line settings with their read-back, and
// closing; and a whole exchange against a responder thread that answers at once, so that
// the figure is the program's side of an exchange with no line time in it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "link/frame.h"
#include "link/transact.h"
#include "platform/serial/serial_port_posix.h"

namespace {

using namespace zal;

// A pseudo-terminal whose slave this process holds open too, as zalsim does, so that
// closing the port under test is not the line's last close.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string path;

  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::abort();
    path = ::ptsname(master);
    slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) std::abort();
  }
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
};

PortDeviceResolver Direct(const std::string& path) {
  return [path](const std::string&) { return std::optional<std::string>(path); };
}

void BM_PortOpenClose(benchmark::State& state) {
  Pty pty;
  for (auto _ : state) {
    TermiosSerialPort port(Direct(pty.path));
    if (!port.Open("COM1")) state.SkipWithError("open failed");
    port.Close(false);
  }
}
BENCHMARK(BM_PortOpenClose);

// What every exchange does before its first byte and after its last: open, line settings,
// time-outs, close.
void BM_PortOpenConfigureClose(benchmark::State& state) {
  Pty pty;
  for (auto _ : state) {
    TermiosSerialPort port(Direct(pty.path));
    if (!port.Open("COM1") || !port.ApplyLineSettings() || !port.ApplyTimeouts({}))
      state.SkipWithError("open or line settings failed");
    port.Close(false);
  }
}
BENCHMARK(BM_PortOpenConfigureClose);

// The same after a failed exchange: pending output is discarded before the close.
void BM_PortOpenConfigureCloseDiscarding(benchmark::State& state) {
  Pty pty;
  for (auto _ : state) {
    TermiosSerialPort port(Direct(pty.path));
    if (!port.Open("COM1") || !port.ApplyLineSettings() || !port.ApplyTimeouts({}))
      state.SkipWithError("open or line settings failed");
    port.Close(true);
  }
}
BENCHMARK(BM_PortOpenConfigureCloseDiscarding);

// Answers every complete request on the master side at once with a four-byte payload.
class Responder {
 public:
  explicit Responder(int master) : master_(master), thread_([this] { Run(); }) {}
  ~Responder() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    std::uint8_t frame[4 + kMaxRequestPayload];
    std::size_t have = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, frame + have, sizeof frame - have);
      if (n <= 0) continue;
      have += static_cast<std::size_t>(n);
      const FrameView request({frame, have});
      if (!request.hasLength() || have < kFrameOverhead + request.length()) continue;
      const std::uint8_t payload[4] = {0x60, 0xEA, 0x00, 0x00};
      const Frame answer = BuildFrame(request.code(), payload);
      if (::write(master_, answer.bytes.data(), answer.size) < 0) std::perror("write");
      have = 0;
    }
  }

  int master_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct NoMessages : IMessageSink {
  void Show(const std::string&) override {}
};

// One whole exchange on the pseudo-terminal: open, settings, four writes, four reads
// (each waiting in poll() for the responder), close. Real time, since most of it is the
// other thread's turn and the kernel's.
void BM_TransactPty(benchmark::State& state) {
  Pty pty;
  Responder responder(pty.master);
  NoMessages quiet;
  LinkContext link;
  const std::string path = pty.path;
  link.makePort = [&] { return std::make_unique<TermiosSerialPort>(Direct(path)); };
  link.messages = &quiet;
  std::uint8_t buffer[8] = {};
  for (auto _ : state) {
    if (!Transact(link, 0, 2, 4, buffer)) state.SkipWithError("exchange failed");
  }
}
BENCHMARK(BM_TransactPty)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
