// The floor of a transfer on this machine, measured beside zalctl: the exchanges of one
// traced zalctl run replayed on the same paced zalsim with nothing around them. The port
// is opened and set up once for the whole run, each request goes out in one write, and
// each answer is awaited until as many bytes as zalctl got have arrived. What zalctl
// takes beyond this is what the program adds: its start, the open, settings and close of
// every exchange, the request in four writes, its reads and bookkeeping.
//   replay_line DEVICE TRACE    (TRACE: zalctl --trace output of one run)
// Exit status 0 when every answer arrived in full, 1 otherwise.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serial/line_settings_posix.h"

namespace {

struct Exchange {
  std::vector<std::uint8_t> request;
  std::size_t answerBytes = 0;
};

// The hex bytes after "<time> <port> > " or "... < ", up to the first word that is not one.
std::vector<std::uint8_t> HexBytes(std::istringstream& words) {
  std::vector<std::uint8_t> bytes;
  std::string w;
  while (words >> w && w.size() == 2 && std::isxdigit(static_cast<unsigned char>(w[0])) &&
         std::isxdigit(static_cast<unsigned char>(w[1])))
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(w, nullptr, 16)));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replay_line DEVICE TRACE\n");
    return 2;
  }
  std::vector<Exchange> exchanges;
  std::ifstream trace(argv[2]);
  for (std::string text; std::getline(trace, text);) {
    std::istringstream words(text);
    std::string time, port, direction;
    if (!(words >> time >> port >> direction)) continue;
    if (direction == ">")
      exchanges.push_back({HexBytes(words), 0});
    else if (direction == "<" && !exchanges.empty())
      exchanges.back().answerBytes = HexBytes(words).size();
  }
  if (exchanges.empty()) return 2;

  const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 1;
  termios t{};
  ::tcgetattr(fd, &t);
  zal::ApplyZalLineSettings(t);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) return 1;
  ::tcflush(fd, TCIFLUSH);

  std::uint8_t buffer[512];
  for (const Exchange& e : exchanges) {
    if (::write(fd, e.request.data(), e.request.size()) != static_cast<ssize_t>(e.request.size()))
      return 1;
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got < e.answerBytes) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
        continue;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return 1;
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
    }
  }
  ::close(fd);
  return 0;
}
