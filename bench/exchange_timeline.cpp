// Where the time of a paced exchange goes, seen from the program's side: runs read
// transfers through the core on a device path (zalsim --pace) and times every exchange
// against the schedule that a line at 9600 bit/s allows. For each exchange:
//   open     from the start of the exchange to its first byte written (open, settings)
//   answer   how late the answer's first two bytes were read, against the moment the
//            request's last byte could have arrived plus one byte time per answer byte
//   last     the same for the answer's last byte
//   close    from the last byte read to the end of the exchange (close, bookkeeping)
// and prints the medians over all exchanges of all runs, in milliseconds, then the worst.
//   exchange_timeline DEVICE [RUNS] [TURNAROUND_MS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/port_setting.h"
#include "config/device_parameters.h"
#include "link/transact.h"
#include "platform/serial/serial_port_posix.h"

namespace {

using namespace zal;
using Clock = std::chrono::steady_clock;

struct Timeline {
  Clock::time_point begin, firstWrite;
  std::vector<std::pair<Clock::time_point, std::size_t>>
      reads;  // when each read ended, bytes so far
  std::size_t requestBytes = 0;
};

class TimedPort : public ISerialPort {
 public:
  TimedPort(const std::string& path, Timeline& t)
      : port_([path](const std::string&) { return std::optional<std::string>(path); }), t_(t) {}
  bool Open(const std::string& name) override { return port_.Open(name); }
  bool ApplyLineSettings() override { return port_.ApplyLineSettings(); }
  bool ApplyTimeouts(const PortTimeouts& timeouts) override {
    return port_.ApplyTimeouts(timeouts);
  }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    if (t_.requestBytes == 0) t_.firstWrite = Clock::now();
    t_.requestBytes += size;
    return port_.Write(data, size);
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    const ReadResult r = port_.Read(data, size);
    got_ += r.count;
    t_.reads.emplace_back(Clock::now(), got_);
    return r;
  }
  void Close(bool discard) override { port_.Close(discard); }
  OpenError LastOpenError() const override { return port_.LastOpenError(); }

 private:
  TermiosSerialPort port_;
  Timeline& t_;
  std::size_t got_ = 0;
};

struct NoMessages : IMessageSink {
  void Show(const std::string&) override {}
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: exchange_timeline DEVICE [RUNS] [TURNAROUND_MS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  const auto turnaround = std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 0);
  const std::chrono::duration<double> byteTime(10.0 / 9600);

  Timeline current;
  NoMessages quiet;
  LinkContext link;
  link.makePort = [&] {
    current = Timeline{};
    current.begin = Clock::now();
    return std::make_unique<TimedPort>(path, current);
  };
  link.messages = &quiet;
  std::vector<double> open, answer, last, close, total;
  struct Observer : IExchangeObserver {
    std::function<void()> done;
    void OnExchange(const ExchangeRecord&) override { done(); }
  } observer;
  observer.done = [&] {
    const Clock::time_point end = Clock::now();
    if (current.reads.empty() || current.requestBytes == 0) return;
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // The answer's byte k (0-based) can have arrived at the earliest when the request's
    // last byte has, plus the turnaround, plus k + 1 byte times.
    const auto due = [&](std::size_t k) {
      return current.firstWrite +
             std::chrono::duration_cast<Clock::duration>(
                 byteTime * static_cast<double>(current.requestBytes + k + 1)) +
             turnaround;
    };
    open.push_back(ms(current.firstWrite - current.begin));
    answer.push_back(ms(current.reads.front().first - due(current.reads.front().second - 1)));
    last.push_back(ms(current.reads.back().first - due(current.reads.back().second - 1)));
    close.push_back(ms(end - current.reads.back().first));
    total.push_back(
        ms(end - current.begin) -
        ms(byteTime * static_cast<double>(current.requestBytes + current.reads.back().second)) -
        ms(turnaround));
  };
  link.observer = &observer;

  CPortSetting port;
  CDeviceParameters params(link, port);
  for (int i = 0; i < runs; ++i) {
    params.Session(true);
    params.ReadAll(nullptr);
    params.Session(false);
  }
  std::printf(
      "exchanges %zu open_ms %.3f answer_late_ms %.3f last_late_ms %.3f close_ms %.3f "
      "beyond_wire_ms %.3f\n",
      total.size(), Median(open), Median(answer), Median(last), Median(close), Median(total));
  std::printf(
      "worst: open_ms %.3f answer_late_ms %.3f last_late_ms %.3f close_ms %.3f "
      "beyond_wire_ms %.3f over10ms %ld\n",
      Max(open), Max(answer), Max(last), Max(close), Max(total),
      static_cast<long>(
          std::count_if(total.begin(), total.end(), [](double x) { return x > 10; })));
  return 0;
}
