// zalctl holds its port, open and locked, for the whole run: nobody gets it between two
// exchanges, and a second zalctl on the same port is refused as busy, naming the first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "cli_fixture.h"
#include "support/as_nobody.h"

namespace zalctl::test {
namespace {

class HeldPort : public CliTest {};

// Whether a user whom only the port's exclusive mode stops may open `path` (made open to
// everyone for that): as root, the user nobody.
bool OthersMayOpen(const std::string& path) {
  ::chmod(path.c_str(), 0666);
  return zal::test::AsUserWhomPermissionsStop([&] {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  });
}

// The process ids of this test's children named `command`, from /proc/PID/stat
// ("PID (COMM) STATE PPID ...").
std::vector<int> ChildrenNamed(const std::string& command) {
  std::vector<int> pids;
  DIR* proc = ::opendir("/proc");
  while (const dirent* e = proc ? ::readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid() && line.substr(open + 1, close - open - 1) == command)
      pids.push_back(std::atoi(e->d_name));
  }
  if (proc) ::closedir(proc);
  return pids;
}

TEST_F(HeldPort, ASecondRunIsRefusedAsBusyAndNothingComesBetweenTheFirstsFrames) {
  // 60 ms of thought before each answer: the first run takes about a second.
  Sim sim({"--turnaround", "60"});
  sim.Start();
  std::future<CliResult> first = std::async(std::launch::async, [&] {
    return Zalctl({"read", "-p", sim.path()});
  });
  sim.process().waitForLogLines(1, std::chrono::seconds(10));
  const std::vector<int> firstPid = ChildrenNamed("zalctl");
  ASSERT_EQ(firstPid.size(), 1u);

  // While it runs, something else keeps trying to take the port, as a terminal program
  // or ModemManager would: between two exchanges too.
  std::atomic<bool> done{false};
  std::atomic<int> taken{0}, tries{0};
  std::thread prober([&] {
    while (!done) {
      const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      ++tries;
      // Free once the run has released it after its last frame; before that, never.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
          sim.process().logLines().size() < kReadSession.size())
        ++taken;
      ::close(fd);
    }
  });

  const CliResult second = Zalctl({"read", "-p", sim.path()});
  const CliResult firstResult = first.get();
  done = true;
  prober.join();

  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_NE(second.err.find("zalctl: " + sim.path() +
                            ": busy: another program has the port open\n"
                            "  Locked by:\n    process " +
                            std::to_string(firstPid[0]) + " (zalctl)\n"),
            std::string::npos)
      << second.err;

  EXPECT_EQ(firstResult.status, 0) << firstResult.err;
  // Root opens past the port's exclusive mode and meets the lock; other users are kept
  // out by the exclusive mode itself.
  if (::geteuid() == 0) {
    EXPECT_GT(tries.load(), 0);
  }
  EXPECT_EQ(taken.load(), 0) << "the port was free between two exchanges of the run";
  EXPECT_EQ(sim.Received(15), kReadSession) << "the first run's frames, and only those";
}

TEST_F(HeldPort, AWriteHoldsThePortFromItsFirstReadToItsReadBackAndSendsTheSameFrames) {
  Sim sim;
  sim.Start();
  const CliResult r = Zalctl({"set", "BeepTime=1s", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  const Frames frames = sim.Received(34);
  ASSERT_EQ(frames.size(), 34u);
  EXPECT_EQ(Frames(frames.begin(), frames.begin() + 15), kReadSession);
  EXPECT_EQ(frames[17], "0C 01 04 E8 03 00 00 FC") << "BeepTime = 1000 ms";
  EXPECT_EQ(Frames(frames.begin() + 19, frames.end()), kReadSession);
  // Released at the end, and not only by the process's exit, which frees the lock but not
  // the exclusive mode (zalsim keeps the line open): another user opens it at once.
  const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_TRUE(OthersMayOpen(sim.path())) << "the exclusive mode was not given back";
}

TEST_F(HeldPort, OtherUsersAreKeptOutWhileItRuns) {
  Sim sim({"--turnaround", "100"});
  sim.Start();
  bool keptOut = false;
  CliSettings settings;
  settings.whileRunning = [&](int) {
    sim.process().waitForLogLines(3, std::chrono::seconds(10));
    keptOut = !OthersMayOpen(sim.path());
  };
  const CliResult r = Zalctl({"read", "-p", sim.path()}, settings);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(keptOut) << "the exclusive mode was not on between two exchanges";
  EXPECT_TRUE(OthersMayOpen(sim.path())) << "given back at the end";
}

}  // namespace
}  // namespace zalctl::test
