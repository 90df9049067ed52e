// The far end of a pseudo-terminal, standing in for a device: it waits for a whole request
// frame, then plays a scripted answer (bytes, pauses, a hang-up).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "link/frame.h"

namespace zal::test {

struct Pause {
  int ms;
};
struct HangUp {};
using Step = std::variant<std::vector<std::uint8_t>, Pause, HangUp>;

class PtyPeer {
 public:
  PtyPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::grantpt(master_);
    ::unlockpt(master_);
    slavePath_ = ::ptsname(master_);
    // Holding the slave open keeps the master readable between the program's opens.
    holder_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PtyPeer() {
    if (thread_.joinable()) thread_.join();
    CloseMaster();
    if (holder_ >= 0) ::close(holder_);
  }

  const std::string& slavePath() const { return slavePath_; }
  int master() const { return master_; }

  /// In the background: read one request frame, then play `steps`.
  void Answer(std::vector<Step> steps) {
    thread_ = std::thread([this, steps = std::move(steps)] {
      // Signals a test sends to interrupt the exchange are meant for the exchange alone.
      sigset_t alarm;
      sigemptyset(&alarm);
      sigaddset(&alarm, SIGALRM);
      pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
      request_ = ReadFrame();
      for (const Step& step : steps) {
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&step)) {
          (void)!::write(master_, bytes->data(), bytes->size());
        } else if (auto* pause = std::get_if<Pause>(&step)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(pause->ms));
        } else {
          CloseMaster();
          ::close(holder_);
          holder_ = -1;
        }
      }
    });
  }

  /// The request frame read, once the exchange is over.
  std::vector<std::uint8_t> Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  std::vector<std::uint8_t> ReadFrame() {
    std::vector<std::uint8_t> frame;
    while (!FrameView(frame).complete()) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      std::uint8_t b;
      if (::read(master_, &b, 1) != 1) break;
      frame.push_back(b);
    }
    return frame;
  }
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  int master_ = -1;
  int holder_ = -1;
  std::string slavePath_;
  std::thread thread_;
  std::vector<std::uint8_t> request_;
};

}  // namespace zal::test
