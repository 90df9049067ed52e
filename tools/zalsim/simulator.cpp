#include "simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "config/command_table.h"
#include "device/serve.h"
#include "line_check.h"
#include "platform/system/text.h"
#include "print_error.h"
#include "sender.h"
#include "state_file.h"
#include "stop_signal.h"

namespace zal::sim {
namespace {

// After the first half of a hung-up answer, the line stays up this long so that a reader
// waiting on it takes those bytes: closing the master discards what the slave has not read.
constexpr std::chrono::milliseconds kHangupLinger{500};

// A word on a fault that can never show: the device does not answer unknown codes, and
// only a write has a value to forget.
std::string RuleNote(const FaultRule& rule) {
  if (!rule.code) return "";
  const std::uint16_t code = *rule.code;
  if (!AnswersCode(code)) return " (the device never answers this code)";
  const ParameterInfo* p = FindParameterByCode(code);
  if (rule.kind == FaultKind::Forget && !(p && p->writeCode() == code))
    return " (no effect: not a write code)";
  return "";
}

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

Simulator::Simulator(SimOptions options, DeviceModel model)
    : options_(std::move(options)),
      model_(model),
      reader_(options_.pace ? Clock::duration(kByteTime9600) : Clock::duration::zero()) {}

Simulator::~Simulator() {
  if (!options_.linkPath.empty() && line_.isOpen())
    RemoveLink(options_.linkPath, line_.slavePath());
  if (logFd_ >= 0) ::close(logFd_);
}

void Simulator::Say(const std::string& line) const {
  if (!options_.quiet) std::fprintf(stderr, "zalsim: %s\n", line.c_str());
}

// The device path goes to standard output, one line per line opened, flushed at once:
// whoever started zalsim waits for it. A line open before is closed only once the link
// points at the new one, so that whoever follows the link never finds it dangling.
bool Simulator::OpenLine() {
  PseudoTerminal next;
  if (const auto error = next.Open()) {
    PrintError(*error);
    return false;
  }
  if (!options_.linkPath.empty()) {
    if (const auto error = PointLink(options_.linkPath, next.slavePath())) {
      PrintError(*error);
      return false;
    }
  }
  line_ = std::move(next);  // the old line's readers see a hang-up here
  reader_.Reset();
  ++lineGeneration_;
  // Nobody can find a line whose path did not arrive.
  return PrintOut(line_.slavePath() + "\n");
}

void Simulator::LogFrame(const std::vector<std::uint8_t>& bytes) {
  if (logFd_ < 0) return;
  std::string stamp;
  if (options_.logTimes) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06ld ", static_cast<long long>(now.tv_sec),
                  now.tv_nsec / 1000);
    stamp = text;
  }
  WriteLine(logFd_, stamp + zal::HexBytes(bytes));
}

int Simulator::Run() {
  if (!InstallStopSignals()) {
    PrintError(std::string("cannot install the signal handlers: ") + std::strerror(errno));
    return 1;
  }
  if (!options_.logPath.empty()) {
    logFd_ =
        ::open(options_.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (logFd_ < 0) {
      PrintError("cannot open the log " + options_.logPath + ": " + std::strerror(errno));
      return 1;
    }
  }
  if (!OpenLine()) return 1;

  Say("ZAL device, firmware revision " + std::to_string(model_.firmwareRev()) + ", listening on " +
      line_.slavePath() + (options_.linkPath.empty() ? "" : " (link " + options_.linkPath + ")") +
      (options_.pace ? ", at 9600 bit/s" : ""));
  for (const FaultRule& rule : options_.faults) Say("fault " + DescribeRule(rule) + RuleNote(rule));
  Say("use it with: zalctl --port " + line_.slavePath() + " read   (or COM1=" + line_.slavePath() +
      " under [Ports] in ~/.config/ZalConfig.INI)");
  Say("stop with Ctrl-C, or kill " + std::to_string(::getpid()));

  std::uint8_t buffer[512];
  while (!StopRequested()) {
    int timeout = -1;
    if (const auto deadline = reader_.StallDeadline()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }
    pollfd fds[2] = {{line_.master(), POLLIN, 0}, {StopFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) {
      PrintError(std::string("poll: ") + std::strerror(errno));
      return 1;
    }
    if (StopRequested()) break;

    const Clock::time_point now = Clock::now();
    if (const auto dropped = reader_.DiscardStalled(now); !dropped.empty()) {
      Say("dropped an incomplete frame after a pause: " + zal::HexBytes(dropped));
    }
    if (ready <= 0) continue;

    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(line_.master(), buffer, sizeof buffer);
      if (n > 0) {
        // A hang-up while serving leaves the rest of these bytes on the old line.
        const unsigned generation = lineGeneration_;
        for (ssize_t i = 0; i < n && !StopRequested() && generation == lineGeneration_; ++i)
          if (auto frame = reader_.Push(buffer[i], now)) Serve(*frame);
        if (lineLost_) return 1;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLIN)) {
      // The slave this process holds keeps the master up, so this is something unusual
      // (a forced hang-up of the slave): start over on a new line.
      Say("the line hung up; opening a new one");
      if (!OpenLine()) return 1;
    }
  }
  Say("stopped");
  return 0;
}

void Simulator::Serve(const ReceivedFrame& frame) {
  LogFrame(frame.bytes);
  // A frame counts as received only once the line could have carried it.
  if (!SleepUntil(frame.readyAt)) return;

  const std::optional<termios> settings = line_.LineSettings();
  const zal::Result<void> usable = settings
                                       ? CheckLineSettings(*settings)
                                       : zal::Result<void>(zal::BadInput("settings unreadable"));
  if (!usable.ok()) {
    Say("line is not 9600 8N1 raw (" + usable.error().words + "); not answering " +
        zal::HexBytes(frame.bytes));
    return;
  }

  if (options_.silentAfterWrites && writesKept_ >= *options_.silentAfterWrites) {
    Say("silent after " + std::to_string(writesKept_) + " writes: not answering " +
        zal::HexBytes(frame.bytes));
    return;
  }
  const Served served = ServeRequest(model_, frame.bytes,
                                     {options_.faults, options_.lateDelay, options_.narrowBytes});
  if (!served.reply.answers) {
    Say("ignored " + zal::HexBytes(frame.bytes) + ": " + served.reply.summary);
    return;
  }
  const Transmission& t = served.transmission;
  std::string summary = served.reply.summary;
  for (FaultKind kind : served.faults)
    summary += " [fault " + std::string(Describe(kind).name) + "]";

  if (served.kept) {
    ++writesKept_;
    if (!options_.statePath.empty())
      if (const auto error = SaveStateFile(options_.statePath, model_)) PrintError(*error);
  } else if (served.reply.write) {
    summary += ", keeping " + std::to_string(model_.value(served.reply.write->index));
  }
  Say(summary);

  // A byte written to the pseudo-terminal arrives at once; on the line it arrives only when
  // its last bit has, one byte time after it was sent. So at the line's speed each byte is
  // written when it would have arrived.
  const Clock::duration onTheLine =
      options_.pace ? Clock::duration(kByteTime9600) : Clock::duration::zero();
  const Clock::time_point first =
      frame.readyAt + options_.turnaround + t.firstByteDelay + onTheLine;
  const Clock::duration gap = t.byteGap       ? Clock::duration(*t.byteGap)
                              : options_.pace ? Clock::duration(kByteTime9600)
                                              : Clock::duration::zero();
  const SendResult sent =
      SendOnSchedule(line_.master(), t.bytes, std::max(first, Clock::now()), gap);
  if (sent == SendResult::Failed) Say("the answer could not be sent: nobody reads the line");
  if (sent == SendResult::Sent && t.hangUpAfter) HangUpAndReturn();
}

void Simulator::HangUpAndReturn() {
  if (!SleepUntil(Clock::now() + kHangupLinger)) return;
  const std::string old = line_.slavePath();
  if (!OpenLine()) {
    PrintError("cannot come back after the hang-up");
    lineLost_ = true;
    return;
  }
  Say("hung up " + old + "; back on " + line_.slavePath());
}

}  // namespace zal::sim
