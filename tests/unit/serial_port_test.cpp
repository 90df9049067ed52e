/*
 * Tests the POSIX serial port against pseudo-terminals, whose master end plays the far device. The
 * areas covered are opening through a name resolver, the kind of failure it reports, refusing the
 * program's own terminal, exclusive locks between processes and within one, line settings seen
 * from the far end, dropping stale input, and the low-latency serial flag it sets on open and
 * restores on close. Tests that need a separate session or a second lock holder fork a child. The
 * child reports back through its exit code or a pipe.
 */
#include "platform/serial/serial_port_posix.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <filesystem>
#include <iterator>
#include <sys/wait.h>

#include "platform/serial/line_settings_posix.h"
#include "support/pty_peer.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

// The resolver ignores the name it is asked for and always returns the given path, so a test picks
// the device directly and can pass any name to Open.
TermiosSerialPort PortFor(const std::string& device) {
  return TermiosSerialPort([device](const std::string&) { return device; });
}

TEST(TermiosSerialPort, OpensByNameThroughTheResolver) {
  test::PtyPeer peer;
  std::string asked;
  TermiosSerialPort port([&](const std::string& name) {
    asked = name;
    return peer.slavePath();
  });
  EXPECT_TRUE(port.Open("COM3"));
  EXPECT_EQ(asked, "COM3");
  port.Close(false);
}

TEST(TermiosSerialPort, ANameWithoutADeviceIsNoSuchDevice) {
  // A resolver that yields nullopt makes Open fail as NoSuchDevice, without any path being tried.
  TermiosSerialPort port([](const std::string&) { return std::nullopt; });
  EXPECT_FALSE(port.Open("COM0"));
  EXPECT_EQ(port.LastOpenError().failure, OpenFailure::NoSuchDevice);
}

TEST(TermiosSerialPort, RefusesWhatIsNotATerminalAndWritesNothingIntoIt) {
  test::TempDir dir;
  const std::string file = dir / "regular";
  test::WriteFile(file, "keep");
  const std::string directory = dir / "dir";
  std::filesystem::create_directory(directory);
  // The regular file, the directory and /dev/null all exist, yet none is a terminal. The missing
  // path and the path below a regular file both fail at lookup, so they count as NoSuchDevice.
  const std::vector<std::pair<std::string, OpenFailure>> cases = {
      {file, OpenFailure::NotATerminal},
      {directory, OpenFailure::NotATerminal},
      {"/dev/null", OpenFailure::NotATerminal},
      {dir / "missing", OpenFailure::NoSuchDevice},
      {file + "/below-a-file", OpenFailure::NoSuchDevice},
  };
  for (const auto& [path, failure] : cases) {
    TermiosSerialPort port = PortFor(path);
    EXPECT_FALSE(port.Open("COM1")) << path;
    EXPECT_EQ(port.LastOpenError().failure, failure) << path;
    // The error names the resolved path, not the name "COM1" that was passed to Open.
    EXPECT_EQ(port.LastOpenError().device, path);
  }
  // The file still reads "keep", so a refused open neither wrote to it nor truncated it.
  EXPECT_EQ(test::ReadFile(file), "keep");
}

// The terminal the program runs in, reached as a pseudo-terminal's slave in a child
// process of its own: as standard input, output or error, or as the controlling terminal
// (by its own name and as /dev/tty). Each is refused before anything is sent or set.
enum class Own { Stdin, Stdout, Stderr, Controlling, DevTty };

class OwnTerminal : public testing::TestWithParam<Own> {};

TEST_P(OwnTerminal, IsRefusedWithNothingSentOrSet) {
  const Own own = GetParam();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // O_NOCTTY keeps the master from becoming the child's controlling terminal, leaving the
    // slave's open to decide that.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(10);
    const std::string slave = ::ptsname(master);
    const bool controlling = own == Own::Controlling || own == Own::DevTty;
    // setsid makes the child a session leader with no terminal, so the slave opened next becomes
    // its controlling terminal.
    if (controlling && ::setsid() < 0) ::_exit(11);
    // Without O_NOCTTY the first terminal a session leader opens becomes its controlling one.
    const int fd = ::open(slave.c_str(), O_RDWR | (controlling ? 0 : O_NOCTTY));
    if (fd < 0) ::_exit(12);
    termios before{};
    ::tcgetattr(fd, &before);
    const int stdioFd = own == Own::Stdin    ? 0
                        : own == Own::Stdout ? 1
                        : own == Own::Stderr ? 2
                                             : -1;
    if (stdioFd >= 0 && ::dup2(fd, stdioFd) < 0) ::_exit(13);
    TermiosSerialPort port = PortFor(own == Own::DevTty ? "/dev/tty" : slave);
    // The directory iterator holds a descriptor of its own while counting. It does so on both
    // counts, so the two results still compare.
    const auto openFiles = [] {
      return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                           std::filesystem::directory_iterator{});
    };
    const auto filesBefore = openFiles();
    if (port.Open("COM1")) ::_exit(1);
    if (port.LastOpenError().failure != OpenFailure::OwnTerminal) ::_exit(2);
    if (openFiles() != filesBefore) ::_exit(5);  // a file it opened to ask was left open
    termios after{};
    ::tcgetattr(fd, &after);
    // Only the local flags and the output speed are compared, and both are read straight from the
    // slave's descriptor.
    if (after.c_lflag != before.c_lflag || cfgetospeed(&after) != cfgetospeed(&before)) ::_exit(3);
    pollfd p{master, POLLIN, 0};
    // A 100 ms poll of the master returns 0 only if no byte became readable there.
    if (::poll(&p, 1, 100) != 0) ::_exit(4);  // nothing arrived at the far end
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // If the child did not exit normally, for example because it was killed by a signal, no exit
  // code can be read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: another failure, 3: settings changed, "
                                       "4: bytes sent, 5: a file left open, "
                                       "10 and above: the set-up failed";
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, OwnTerminal,
                         testing::Values(Own::Stdin, Own::Stdout, Own::Stderr, Own::Controlling,
                                         Own::DevTty));

// The child locks the slave with a non-blocking exclusive flock and sends 'y' or 'n' through the
// ready pipe. It then keeps the lock until a byte arrives on the release pipe.
TEST(TermiosSerialPort, BusyWhileAnotherProcessHoldsTheLock) {
  test::PtyPeer peer;
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY);
    const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char ok = 0;
  // This read blocks until the child has tried the lock, so the port never opens before the lock
  // is held.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  TermiosSerialPort port = PortFor(peer.slavePath());
  EXPECT_FALSE(port.Open("COM1"));
  EXPECT_EQ(port.LastOpenError().failure, OpenFailure::Busy);

  (void)!::write(release[1], "x", 1);
  // Waiting for the child makes sure its descriptor, and with it the lock, is gone before the
  // second Open.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(port.Open("COM1")) << "free again once the other process is gone";
  port.Close(false);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// Both ports live in one process but open the device separately, and the second is still refused
// while the first holds it.
TEST(TermiosSerialPort, HeldPortIsBusyForASecondOpenOfOurOwn) {
  test::PtyPeer peer;
  TermiosSerialPort first = PortFor(peer.slavePath());
  TermiosSerialPort second = PortFor(peer.slavePath());
  ASSERT_TRUE(first.Open("COM1"));
  EXPECT_FALSE(second.Open("COM1"));
  EXPECT_EQ(second.LastOpenError().failure, OpenFailure::Busy);
  first.Close(false);
  EXPECT_TRUE(second.Open("COM1"));
  second.Close(false);
}

TEST(TermiosSerialPort, TheFarEndSeesTheDeviceLinksLineSettings) {
  test::PtyPeer peer;
  TermiosSerialPort port = PortFor(peer.slavePath());
  ASSERT_TRUE(port.Open("COM1"));
  termios before{};
  // A pseudo-terminal's settings can be read from the master, so this shows what the far end sees
  // before and after ApplyLineSettings.
  ASSERT_EQ(::tcgetattr(peer.master(), &before), 0);
  EXPECT_FALSE(HasZalLineSettings(before));
  EXPECT_TRUE(port.ApplyLineSettings());
  termios seen{};
  ASSERT_EQ(::tcgetattr(peer.master(), &seen), 0);
  EXPECT_TRUE(HasZalLineSettings(seen));
  port.Close(false);
}

TEST(TermiosSerialPort, BytesLeftFromEarlierTrafficAreDiscardedOnOpen) {
  test::PtyPeer peer;
  {
    TermiosSerialPort port = PortFor(peer.slavePath());
    ASSERT_TRUE(port.Open("COM1"));
    ASSERT_TRUE(port.ApplyLineSettings());
    // The first open and close leave the pseudo-terminal with the port's line settings before the
    // stale bytes are written.
    port.Close(false);
  }
  const std::uint8_t stale[] = {1, 2, 3};
  ASSERT_EQ(::write(peer.master(), stale, 3), 3);
  // The pause lets the three bytes reach the slave's input queue, so the next Open has something
  // to discard.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TermiosSerialPort port = PortFor(peer.slavePath());
  ASSERT_TRUE(port.Open("COM1"));
  PortTimeouts quick;
  quick.readConstant = std::chrono::milliseconds(50);
  port.ApplyTimeouts(quick);
  std::uint8_t buf[3];
  const ReadResult r = port.Read(buf, 3);
  EXPECT_EQ(r.count, 0u);
  // With a 50 ms constant, reading none of the three bytes and ending on the total timeout shows
  // they were dropped at open.
  EXPECT_EQ(r.end, ReadEnd::TotalTimeout);
  port.Close(false);
}

// A driver whose serial flags a test chooses, and which notes what it is asked.
class RecordingDriver : public ISerialDriverFlags {
 public:
  // Get ignores the descriptor and returns the current flags. Set records every request, even a
  // refused one, and a refusal leaves the flags as they were.
  RecordingDriver(std::optional<int> flags, bool refuses) : flags_(flags), refuses_(refuses) {}
  std::optional<int> Get(int) override { return flags_; }
  bool Set(int, int flags) override {
    sets.push_back(flags);
    if (refuses_) return false;
    flags_ = flags;
    return true;
  }
  std::vector<int> sets;  // every Set, in order

 private:
  std::optional<int> flags_;
  bool refuses_;
};

TEST(TermiosSerialPort, AsksForLowLatencyAfterOpeningAndGivesTheFlagsBackBeforeClosing) {
  constexpr int kLow = 0x2000;  // ASYNC_LOW_LATENCY, bit 13
  struct Case {
    const char* what;
    std::optional<int> flags;
    bool refuses;
    std::vector<int> setsAfterOpen, setsAfterClose;
  };
  // With an offering driver, 0x0040 becomes 0x2040 on open and goes back to 0x0040 on close. A
  // refusing driver gets a single request and no restore, because nothing changed. When the bit is
  // already set, or the driver has no flags, no request is made at all.
  const Case cases[] = {
      {"a driver that offers it", 0x0040, false, {0x0040 | kLow}, {0x0040 | kLow, 0x0040}},
      {"already low latency: left alone", 0x0040 | kLow, false, {}, {}},
      {"a driver that refuses", 0x0040, true, {0x0040 | kLow}, {0x0040 | kLow}},
      {"no serial flags at all", std::nullopt, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PtyPeer peer;
    RecordingDriver driver(c.flags, c.refuses);
    TermiosSerialPort port([&](const std::string&) { return peer.slavePath(); }, driver);
    // Open succeeds even when the driver refuses the flag.
    ASSERT_TRUE(port.Open("COM1")) << "a refusal is no failure";
    EXPECT_EQ(driver.sets, c.setsAfterOpen);
    EXPECT_TRUE(port.ApplyLineSettings());
    port.Close(false);
    EXPECT_EQ(driver.sets, c.setsAfterClose);
  }
}

TEST(TermiosSerialPort, APseudoTerminalHasNoSerialFlagsAndOpensAllTheSame) {
  test::PtyPeer peer;
  const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // The system's flag query finds no serial flags on a pseudo-terminal, and asking for low latency
  // gives nullopt as well.
  EXPECT_EQ(SystemSerialDriverFlags().Get(fd), std::nullopt);
  EXPECT_EQ(RequestLowLatency(SystemSerialDriverFlags(), fd), std::nullopt);
  ::close(fd);
  TermiosSerialPort port = PortFor(peer.slavePath());
  EXPECT_TRUE(port.Open("COM1"));
  EXPECT_TRUE(port.ApplyLineSettings());
  port.Close(false);
}

}  // namespace
}  // namespace zal
