// Output that does not arrive: the real zalctl with standard output on /dev/full, on a pipe
// whose reader has gone and on a file system that is full, against zalsim, with zalsim's
// state file as the device's memory. A report that did not reach its file is exit 1 and a
// message on standard error, and a write whose report is lost went ahead all the same.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli_fixture.h"

namespace zalctl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoSpace = "zalctl: cannot write to standard output: No space left on device";
constexpr const char* kBrokenPipe = "zalctl: cannot write to standard output: Broken pipe";
constexpr const char* kWrittenAllTheSame = "the device was written all the same";

// One command and what it does to the device: `beepTime` is the BeepTime the device holds
// afterwards (a set writes it, the others leave the 20000 of the start).
struct Case {
  std::vector<std::string> args;
  bool usesDevice;
  std::string beepTime;
};

const std::vector<Case>& Commands() {
  static const std::vector<Case> cases = {
      {{"read"}, true, "20000"},
      {{"--json", "read"}, true, "20000"},
      {{"defaults"}, false, "20000"},
      {{"--json", "defaults"}, false, "20000"},
      {{"backups"}, false, "20000"},
      {{"--json", "backups"}, false, "20000"},
      {{"--help"}, false, "20000"},
      {{"set", "BeepTime=33333"}, true, "33333"},
      {{"--json", "set", "BeepTime=22222"}, true, "22222"},
  };
  return cases;
}

class OutputFailure : public CliTest {
 protected:
  zal::test::TempDir stateHome;
  Sim sim;

  void SetUp() override {
    sim.State({{"BeepTime", "20000"}});
    sim.Start();
  }
  CliResult Run(const Case& c, CliSettings settings) {
    settings.env["XDG_STATE_HOME"] = stateHome.path().string();
    std::vector<std::string> args;
    if (c.usesDevice) args = {"-p", sim.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return Zalctl(args, std::move(settings));
  }
  // Whether the device holds what the case leaves; a fresh device for the next case.
  void ExpectDeviceAfter(const Case& c, const CliResult& r, const std::string& label) {
    EXPECT_EQ(sim.state()["BeepTime"], c.beepTime) << label;
    if (c.beepTime != "20000") {
      EXPECT_NE(r.err.find(kWrittenAllTheSame), std::string::npos) << label << r.err;
      EXPECT_EQ(Zalctl({"-p", sim.path(), "--no-backup", "set", "BeepTime=20000"}).status, 0);
    } else {
      EXPECT_EQ(r.err.find(kWrittenAllTheSame), std::string::npos) << label << r.err;
    }
  }
  static std::string Label(const Case& c) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    return label;
  }
};

// zalctl ignores SIGPIPE: a reader that has gone is a write that failed, exit 1 with a
// message, never a death by the signal (status 141) in the middle of a session.
TEST_F(OutputFailure, EveryCommandFailsWhereItsOutputCannotGo) {
  struct Output {
    const char* name;
    CliSettings settings;
    const char* message;
  };
  Output outputs[] = {{"/dev/full", {}, kNoSpace}, {"a pipe with no reader", {}, kBrokenPipe}};
  outputs[0].settings.stdoutFile = "/dev/full";
  outputs[1].settings.stdoutReaderGone = true;
  for (const Output& o : outputs)
    for (const Case& c : Commands()) {
      const CliResult r = Run(c, o.settings);
      const std::string label = Label(c) + "into " + o.name;
      EXPECT_EQ(r.status, 1) << label << r.err;
      EXPECT_NE(r.err.find(o.message), std::string::npos) << label << r.err;
      ExpectDeviceAfter(c, r, label);
    }
}

// Standard error is checked as well: what was written to it and lost fails the run, and a
// run that wrote nothing there is not failed by it.
TEST_F(OutputFailure, StandardErrorThatLosesALineFailsTheRun) {
  struct ErrorCase {
    std::vector<std::string> args;
    int status;
  };
  const ErrorCase cases[] = {{{"--trace", "read"}, 1}, {{"read"}, 0}};
  for (const ErrorCase& c : cases) {
    CliSettings settings;
    settings.stderrFile = "/dev/full";
    const CliResult r = Run({c.args, true, "20000"}, settings);
    EXPECT_EQ(r.status, c.status) << Label({c.args, true, ""});
    // The read itself worked: its configuration file is on standard output.
    EXPECT_NE(r.out.find("BeepTime=20000\n"), std::string::npos) << r.out;
  }
}

// The headline of undo names the backup that goes back; when it cannot be shown, nothing
// is sent.
TEST_F(OutputFailure, UndoWhoseHeadlineIsLostSendsNothing) {
  ASSERT_EQ(Run({{"set", "BeepTime=33333"}, true, "33333"}, {}).status, 0);
  const std::size_t framesBefore = sim.process().logLines().size();
  CliSettings settings;
  settings.stdoutFile = "/dev/full";
  const CliResult r = Run({{"undo"}, true, "33333"}, settings);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(std::string(kNoSpace) + "; nothing was sent"), std::string::npos) << r.err;
  EXPECT_EQ(sim.state()["BeepTime"], "33333");
  EXPECT_EQ(sim.process().logLines().size(), framesBefore);
}

// A file system that fills, as `read > rack3.ini` and `read >> rack3.ini` meet it: a small
// tmpfs of the test's own, filled up to the last page but what the case leaves free.
class FullFileSystem : public OutputFailure {
 protected:
  zal::test::TempDir mountPoint;
  bool mounted = false;

  void SetUp() override {
    if (::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs to fill (" << std::strerror(errno)
                   << "): this needs root with the right to mount";
    mounted = true;
    OutputFailure::SetUp();
  }
  void TearDown() override {
    if (mounted) ::umount2(mountPoint.path().c_str(), MNT_DETACH);
  }
  /// Writes `head` into `name`, then fills the rest of the file system.
  std::string FileThenFull(const std::string& name, const std::string& head) {
    const fs::path file = mountPoint / name;
    std::ofstream(file, std::ios::binary) << head;
    std::ofstream filler(mountPoint / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
    return file.string();
  }
};

TEST_F(FullFileSystem, ReadIntoAFileFailsAndLeavesItShort) {
  // The head leaves 96 bytes of its page free: an appended read is cut in the middle.
  struct FsCase {
    std::vector<std::string> args;
    bool append;
    std::string head;
    std::string beepTime;
  };
  const FsCase cases[] = {
      {{"read"}, false, "", "20000"},
      {{"read"}, true, std::string(4000, ';') + "\n", "20000"},
      {{"--json", "set", "BeepTime=33333"}, false, "", "33333"},
  };
  for (const FsCase& c : cases) {
    const std::string path = FileThenFull("rack3.ini", c.head);
    CliSettings settings;
    settings.stdoutFile = path;
    settings.stdoutAppend = c.append;
    const Case command{c.args, true, c.beepTime};
    const CliResult r = Run(command, settings);
    const std::string label = Label(command) + (c.append ? ">>" : ">");
    EXPECT_EQ(r.status, 1) << label << r.err;
    EXPECT_NE(r.err.find(kNoSpace), std::string::npos) << label << r.err;
    const std::string text = zal::test::ReadFile(path);
    EXPECT_TRUE(text.starts_with(c.head)) << label;
    EXPECT_FALSE(text.ends_with("BootTime=240000\n"))
        << label << ": " << text.substr(c.head.size());
    ExpectDeviceAfter(command, r, label);
    fs::remove(mountPoint / "filler");
    fs::remove(path);
  }
}

}  // namespace
}  // namespace zalctl::test
