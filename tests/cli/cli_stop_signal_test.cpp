// SIGINT, SIGTERM and SIGHUP while zalctl talks to a device: the exchange on the line
// finishes, nothing more is written, the session is ended, the port is given back as a
// normal end gives it back, and the report says what reached the device.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>

#include "cli_fixture.h"

namespace zalctl::test {
namespace {

using zal::test::kEndFrame;

// The exchanges of a write of all twelve values: the read (15), the write session (begin,
// firmware, 12 writes, end) and the read-back (15).
constexpr std::size_t kFirstWrite = 15 + 2;
constexpr std::size_t kReadBack = kFirstWrite + 12 + 1;

// Every value one above its default: all twelve are written.
const std::vector<std::pair<std::string, std::string>> kTarget = {
    {"ShutdownDelay", "120001"}, {"TurnOnSettle", "1001"},
    {"TurnOffSettle", "10001"},  {"ShortPress", "1001"},
    {"LongPress", "4001"},       {"LowBattSettle", "10001"},
    {"LowBattLevel", "71"},      {"Aux", "2"},
    {"BeepTime", "10001"},       {"OnTimeLimit", "900001"},
    {"MinOffTime", "5001"},      {"BootTime", "240001"}};
const std::vector<std::string> kDefaults = {"120000", "1000", "10000", "1000",   "4000", "10000",
                                            "70",     "1",    "10000", "900000", "5000", "240000"};

std::string Names(std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += (s.empty() ? "" : ", ") + kTarget[i].first;
  return s.empty() ? "none" : s;
}

// The exclusive flag of the terminal at `path`, seen through a descriptor of root's own
// (root opens past it); nullopt when it cannot be told.
std::optional<bool> ExclusiveFlag(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  int exclusive = 0;
  const bool told = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
  ::close(fd);
  return told ? std::optional<bool>(exclusive != 0) : std::nullopt;
}

struct StopCase {
  const char* name;
  int signal;
  std::size_t onFrame;  ///< the signal comes while this frame's exchange is on the line
  std::size_t written;  ///< how many values reach the device
  const char* stopped;  ///< the end of "stopped by SIG...": what was cut off
};

class StopSignal : public CliTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopSignal, TheExchangeFinishesTheSessionEndsAndTheReportSaysWhatWasWritten) {
  const StopCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "the port's exclusive flag is read through root's open";
  // A think time long enough that the signal comes while the frame's answer is awaited.
  Sim sim({"--turnaround", "200"});
  sim.Start();
  std::string file = "[ZAL]\n";
  for (const auto& [key, value] : kTarget) file += key + "=" + value + "\n";
  CliSettings settings;
  settings.stderrOnTerminal = true;  // with its progress line
  settings.whileRunning = [&](int pid) {
    sim.process().waitForLogLines(c.onFrame, std::chrono::seconds(20));
    ::kill(pid, c.signal);
  };
  const CliResult r = Zalctl({"write", WriteFile("all.ini", file), "-p", sim.path()}, settings);
  std::string undoFile;

  EXPECT_EQ(r.status, 128 + c.signal) << r.err;
  const Frames frames = sim.Received(c.onFrame + 1);
  ASSERT_EQ(frames.size(), c.onFrame + 1)
      << "the frame on the line, then the end of the session only";
  EXPECT_EQ(frames.back(), kEndFrame);
  // Let a stray frame after the end show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sim.process().logLines().size(), c.onFrame + 1);

  const auto state = sim.state();
  for (std::size_t i = 0; i < kTarget.size(); ++i)
    EXPECT_EQ(state.count(kTarget[i].first) ? state.at(kTarget[i].first) : kDefaults[i],
              i < c.written ? kTarget[i].second : kDefaults[i])
        << kTarget[i].first;

  const std::string name = c.signal == SIGINT    ? "SIGINT"
                           : c.signal == SIGTERM ? "SIGTERM"
                                                 : "SIGHUP";
  EXPECT_NE(r.err.find("zalctl: " + sim.path() + ": stopped by " + name + c.stopped),
            std::string::npos)
      << r.err;
  if (c.onFrame >= kFirstWrite) {
    // The backup taken before the write, and the command that puts it back.
    const std::string lead = "zalctl: " + sim.path() +
                             ": to put back the values it held before: zalctl -p " + sim.path() +
                             " undo ";
    const std::size_t at = r.err.find(lead);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::size_t from = at + lead.size();
    const std::string backup = r.err.substr(from, r.err.find_first_of("\r\n", from) - from);
    EXPECT_EQ(r.out, sim.path() + ": stopped by " + name + c.stopped +
                         "\n"
                         "  written and confirmed: " +
                         Names(0, c.written) +
                         "\n"
                         "  not written: " +
                         Names(c.written, kTarget.size()) +
                         "\n"
                         "  backup of the values before: " +
                         backup + "\n");
    undoFile = backup;
  } else {
    EXPECT_EQ(r.out, "") << "nothing was written, and the values read are not all there";
  }
  // The progress line was drawn and then taken back: nothing of it follows its clearing.
  const std::string clear = "\r\033[K";
  ASSERT_NE(r.err.find(" ["), std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(r.err.rfind(clear) + clear.size()).find(" ["), std::string::npos) << r.err;

  // Given back as a normal end gives it back: no exclusive flag left, and unlocked.
  EXPECT_EQ(ExclusiveFlag(sim.path()), std::optional<bool>(false));
  const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);

  // The undo the report names puts the device back as it was.
  if (undoFile.empty()) return;
  const CliResult undo = Zalctl({"-p", sim.path(), "undo", undoFile});
  EXPECT_EQ(undo.status, 0) << undo.err;
  const auto back = sim.state();
  for (std::size_t i = 0; i < kTarget.size(); ++i)
    EXPECT_EQ(back.count(kTarget[i].first) ? back.at(kTarget[i].first) : kDefaults[i], kDefaults[i])
        << kTarget[i].first;
}

// A second stop signal while the first is being obeyed changes nothing: the run stops for
// the first, and its status and report say so.
TEST_F(CliTest, TheFirstStopSignalIsTheOneReported) {
  constexpr std::size_t kOnFrame = kFirstWrite + 3;
  Sim sim({"--turnaround", "200"});
  sim.Start();
  std::string file = "[ZAL]\n";
  for (const auto& [key, value] : kTarget) file += key + "=" + value + "\n";
  CliSettings settings;
  settings.whileRunning = [&](int pid) {
    sim.process().waitForLogLines(kOnFrame, std::chrono::seconds(20));
    ::kill(pid, SIGINT);
    // The end of the session on the line shows that SIGINT was taken; SIGTERM comes while
    // its answer is awaited.
    sim.process().waitForLogLines(kOnFrame + 1, std::chrono::seconds(20));
    ::kill(pid, SIGTERM);
  };
  const CliResult r = Zalctl({"write", WriteFile("all.ini", file), "-p", sim.path()}, settings);

  EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
  const Frames frames = sim.Received(kOnFrame + 1);
  ASSERT_EQ(frames.size(), kOnFrame + 1);
  EXPECT_EQ(frames.back(), kEndFrame);
  EXPECT_NE(r.out.find(sim.path() + ": stopped by SIGINT before the write was complete\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("SIGTERM"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("SIGTERM"), std::string::npos) << r.err;
}

// With --json the account of a write cut off by a signal is the one member cutOff, and the
// result names the signal as the text does.
TEST_F(CliTest, AStoppedWritesJsonAccountIsItsCutOffMember) {
  constexpr std::size_t kWritten = 3, kOnFrame = kFirstWrite + kWritten;
  Sim sim({"--turnaround", "200"});
  sim.Start();
  std::string file = "[ZAL]\n";
  for (const auto& [key, value] : kTarget) file += key + "=" + value + "\n";
  CliSettings settings;
  settings.whileRunning = [&](int pid) {
    sim.process().waitForLogLines(kOnFrame, std::chrono::seconds(20));
    ::kill(pid, SIGINT);
  };
  const CliResult r =
      Zalctl({"--json", "write", WriteFile("all.ini", file), "-p", sim.path()}, settings);

  EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
  auto names = [](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i)
      s += std::string(s.empty() ? "" : ",") + "\"" + kTarget[i].first + "\"";
    return "[" + s + "]";
  };
  EXPECT_NE(r.out.find("\"result\":\"stopped by SIGINT before the write was complete\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"cutOff\":{\"confirmed\":" + names(0, kWritten) +
                       ",\"unconfirmed\":[],\"notSent\":" + names(kWritten, kTarget.size()) + "}"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("\"stopped\""), std::string::npos) << "told once, in cutOff: " << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    AtPointsOfAWrite, StopSignal,
    testing::Values(StopCase{"SigintDuringTheFirstRead", SIGINT, 5, 0,
                             " before anything was written"},
                    StopCase{"SigtermOnTheFirstWrite", SIGTERM, kFirstWrite + 1, 1,
                             " before the write was complete"},
                    StopCase{"SighupOnTheSixthWrite", SIGHUP, kFirstWrite + 6, 6,
                             " before the write was complete"},
                    StopCase{"SigintOnTheLastWrite", SIGINT, kFirstWrite + 12, 12,
                             " before the write was complete"},
                    StopCase{"SigtermDuringTheReadBack", SIGTERM, kReadBack + 4, 12,
                             " while the values written were read back"}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zalctl::test
