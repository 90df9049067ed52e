// zalsim from outside: started as a process, spoken to over its pseudo-terminal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "device/faults.h"
#include "support/as_nobody.h"
#include "sim_fixture.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct ParameterCase {
  const char* key;
  const char* readRequest;
  const char* defaultAnswer;
};

// Read requests (zeros as wide as the value) and the answers with the device defaults.
constexpr ParameterCase kParameters[] = {
    {"ShutdownDelay", "02 00 04 00 00 00 00 06", "02 00 04 C0 D4 01 00 9B"},
    {"TurnOnSettle", "04 00 02 00 00 06", "04 00 02 E8 03 F1"},
    {"TurnOffSettle", "05 00 02 00 00 07", "05 00 02 10 27 3E"},
    {"ShortPress", "06 00 02 00 00 08", "06 00 02 E8 03 F3"},
    {"LongPress", "07 00 02 00 00 09", "07 00 02 A0 0F B8"},
    {"LowBattSettle", "09 00 02 00 00 0B", "09 00 02 10 27 42"},
    {"LowBattLevel", "0A 00 02 00 00 0C", "0A 00 02 46 00 52"},
    {"Aux", "0B 00 01 00 0C", "0B 00 01 01 0D"},
    {"BeepTime", "0C 00 04 00 00 00 00 10", "0C 00 04 10 27 00 00 47"},
    {"OnTimeLimit", "0D 00 04 00 00 00 00 11", "0D 00 04 A0 BB 0D 00 79"},
    {"MinOffTime", "0E 00 04 00 00 00 00 12", "0E 00 04 88 13 00 00 AD"},
    {"BootTime", "0F 00 04 00 00 00 00 13", "0F 00 04 80 A9 03 00 3F"},
};

std::size_t Bytes(std::string_view hex) { return test::ParseHexBytes(hex).size(); }

using Zalsim = SimTest;

TEST_F(Zalsim, AnswersTheSessionAndFirmwareCommands) {
  Start();
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"FE FF 03 5A 41 4C E7", "FE FF 03 5A 41 4C E7"},
      {"01 00 01 5A 5C", "01 00 01 07 09"},  // the query's byte is whatever the begin left
      {"01 00 01 00 02", "01 00 01 07 09"},
      {"FF FF 03 5A 41 4C E8", "FF FF 00 FE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Exchange(c.request, Bytes(c.answer)), c.answer) << c.request;
}

TEST_F(Zalsim, ReadsEveryParameterWithItsDefault) {
  Start();
  for (const ParameterCase& p : kParameters)
    EXPECT_EQ(Exchange(p.readRequest, Bytes(p.defaultAnswer)), p.defaultAnswer) << p.key;
}

TEST_F(Zalsim, KeepsAWrittenValueAndRewritesTheStateFile) {
  Start();
  EXPECT_EQ(Exchange("0F 01 04 81 A9 03 00 41", 4), "0F 01 00 10");  // BootTime <- 240001
  EXPECT_EQ(Exchange("0F 00 04 00 00 00 00 13", 8), "0F 00 04 81 A9 03 00 40");
  EXPECT_EQ(Exchange("0B 01 01 00 0D", 4), "0B 01 00 0C");  // Aux <- 0
  EXPECT_EQ(Exchange("0B 00 01 00 0C", 5), "0B 00 01 00 0C");

  std::ifstream in(sim_->statePath());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "[ZAL]\nFirmwareRev=7\nShutdownDelay=120000\nTurnOnSettle=1000\nTurnOffSettle=10000\n"
            "ShortPress=1000\nLongPress=4000\nLowBattSettle=10000\nLowBattLevel=70\nAux=0\n"
            "BeepTime=10000\nOnTimeLimit=900000\nMinOffTime=5000\nBootTime=240001\n");
}

TEST_F(Zalsim, LoadsTheStateFileAtStart) {
  sim_ = std::make_unique<test::SimProcess>();
  sim_->writeState({{"ShutdownDelay", "60000"}, {"Aux", "0"}, {"FirmwareRev", "9"}});
  Begin();
  EXPECT_EQ(Exchange("02 00 04 00 00 00 00 06", 8), "02 00 04 60 EA 00 00 50");
  EXPECT_EQ(Exchange("0B 00 01 00 0C", 5), "0B 00 01 00 0C");
  EXPECT_EQ(Exchange("04 00 02 00 00 06", 6), "04 00 02 E8 03 F1")
      << "a missing key keeps its default";
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), "01 00 01 09 0B");
}

TEST_F(Zalsim, AFirmwareOptionWinsOverTheStateFile) {
  sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{"--firmware", "42"});
  sim_->writeState({{"FirmwareRev", "9"}});
  Begin();
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), "01 00 01 2A 2C");
}

TEST(ZalsimStart, RefusesAMalformedStateFile) {
  test::TempDir dir;
  const std::string state = (dir / "state.ini").string();
  std::ofstream(state) << "[ZAL]\nShutdownDelay=lots\n";
  const test::SimRun run = test::SimProcess::Run({"--state", state});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "") << "no device path for a device that did not start";
  EXPECT_THAT(run.err, HasSubstr(state));
  EXPECT_THAT(run.err, HasSubstr("line 2"));
}

TEST(ZalsimStart, RefusesBadArgumentsWithStatusTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--fault", "loud:2"}, {"--firmware", "300"}, {"stray"}}) {
    const test::SimRun run = test::SimProcess::Run(args);
    EXPECT_EQ(run.exitStatus, 2) << args[0];
    EXPECT_THAT(run.err, HasSubstr("zalsim --help")) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
  }
}

// What zalsim prints on standard output is checked: the help, the version and the device
// path that whoever started it waits for. Run through sh, which puts /dev/full there.
TEST(ZalsimStart, OutputThatDoesNotArriveIsAFailure) {
  test::TempDir dir;
  const std::string link = (dir / "ttyZAL").string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--version"}, {"--quiet", "--link", link}}) {
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", ZALSIM_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    const test::SimRun run = test::SimProcess::Run(shell, 5s, "/bin/sh");
    EXPECT_EQ(run.exitStatus, 1) << args[0];
    EXPECT_THAT(run.err,
                HasSubstr("zalsim: cannot write to standard output: No space left on device"))
        << args[0];
  }
  // A device nobody can find is not left behind: the link is taken away again.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(ZalsimStart, HelpExplainsFaultsAndHowToConnect) {
  const test::SimRun run = test::SimProcess::Run({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  for (const FaultInfo& f : FaultTable()) {
    EXPECT_THAT(run.out, HasSubstr("    " + std::string(f.name) + " "));
    EXPECT_THAT(run.out, HasSubstr("--fault " + std::string(f.example)));
  }
  for (const char* text :
       {"[Ports]", "COM1=/dev/pts/", "ZalConfig.INI", "zalctl --port", "--late-ms", "--turnaround",
        "--pace", "--state", "--link", "--log", "SIGTERM"})
    EXPECT_THAT(run.out, HasSubstr(text));

  const test::SimRun version = test::SimProcess::Run({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "zalsim 1.0.0\n");
}

TEST_F(Zalsim, AnswersOnlyALineAt9600BitsRaw) {
  Start();
  struct Case {
    const char* problem;
    std::function<void(termios&)> change;
  } cases[] = {
      // A pseudo-terminal refuses 7 data bits and parity, so those cannot be tried here.
      {"38400 bit/s", [](termios& t) { ::cfsetspeed(&t, B38400); }},
      {"CSTOPB", [](termios& t) { t.c_cflag |= CSTOPB; }},
      {"OPOST", [](termios& t) { t.c_oflag |= OPOST; }},
      {"IXON", [](termios& t) { t.c_iflag |= IXON; }},
      {"ICANON", [](termios& t) { t.c_lflag |= ICANON; }},
      {"ECHO", [](termios& t) { t.c_lflag |= ECHO; }},
  };
  termios good{};
  line_->configure([&good](termios& t) { good = t; });
  for (const Case& c : cases) {
    line_->configure(c.change);
    line_->send(test::ParseHexBytes("FE FF 03 5A 41 4C E7"));
    EXPECT_TRUE(sim_->waitForStderr(std::string("line is not 9600 8N1 raw (") + c.problem + ")"))
        << c.problem;
    line_->configure([&good](termios& t) { t = good; });
    // Had the begin been answered, its answer would come first.
    EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer) << c.problem;
  }
  // The frames were received all the same.
  const auto log = sim_->waitForLogLines(2 * std::size(cases));
  ASSERT_EQ(log.size(), 2 * std::size(cases));
  EXPECT_EQ(log[0], "FE FF 03 5A 41 4C E7");
  EXPECT_EQ(log[1], kFirmwareQuery);
}

TEST_F(Zalsim, IgnoresMalformedFramesAndStaysInStep) {
  Start();
  // All in one write: zalsim must frame them by their length bytes.
  line_->send(
      test::ParseHexBytes("02 00 04 00 00 00 00 07 "  // bad checksum
                          "03 00 00 03 "              // unknown code 3
                          "01 01 01 00 03 "           // unknown code 257
                          "02 00 02 00 00 04 "     // ShutdownDelay read with 2 bytes instead of 4
                          "FE FF 03 5A 41 58 F3 "  // begin without the ZAL tag
                          "01 00 01 00 02"));
  EXPECT_EQ(test::HexBytes(line_->receive(5)), kFirmwareAnswer);
  EXPECT_THAT(sim_->waitForLogLines(6),
              ElementsAre("02 00 04 00 00 00 00 07", "03 00 00 03", "01 01 01 00 03",
                          "02 00 02 00 00 04", "FE FF 03 5A 41 58 F3", kFirmwareQuery));
  EXPECT_TRUE(sim_->waitForStderr("ignored 02 00 04 00 00 00 00 07: bad checksum"));
}

// Each line: the monotonic clock's seconds when the frame came in, then the frame.
TEST_F(Zalsim, StampsEachLoggedFrameWithTheMonotonicClock) {
  Start({"--log-times"});
  const auto now = [] {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
  };
  const double before = now();
  EXPECT_EQ(Exchange("FE FF 03 5A 41 4C E7", 7), "FE FF 03 5A 41 4C E7");
  const double between = now();
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  const double after = now();

  const auto log = sim_->waitForLogLines(2);
  ASSERT_EQ(log.size(), 2u);
  const std::string frames[] = {"FE FF 03 5A 41 4C E7", std::string(kFirmwareQuery)};
  const std::pair<double, double> windows[] = {{before, between}, {between, after}};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t space = log[i].find(' ');
    ASSERT_NE(space, std::string::npos) << log[i];
    const std::string stamp = log[i].substr(0, space);
    EXPECT_THAT(stamp, ::testing::MatchesRegex("[0-9]+\\.[0-9]{6}")) << log[i];
    EXPECT_EQ(log[i].substr(space + 1), frames[i]);
    const double t = std::stod(stamp);
    // The stamp is cut to the microsecond below, hence the one microsecond of slack.
    EXPECT_GE(t, windows[i].first - 1e-6) << log[i];
    EXPECT_LE(t, windows[i].second) << log[i];
  }
}

TEST_F(Zalsim, DropsAFrameThatStallsAndResynchronises) {
  Start();
  line_->send(test::ParseHexBytes("02 00 04 00"));
  ASSERT_TRUE(sim_->waitForStderr("dropped an incomplete frame after a pause: 02 00 04 00"));
  EXPECT_EQ(Exchange("02 00 04 00 00 00 00 06", 8), "02 00 04 C0 D4 01 00 9B");
  EXPECT_THAT(sim_->logLines(), ElementsAre("02 00 04 00 00 00 00 06"))
      << "a dropped fragment is no frame";
}

TEST_F(Zalsim, LeavesThePortsExclusiveModeToTheProgram) {
  // What a real line shows: the exclusive mode that the program set lasts until the
  // program gives it back, and keeps out every other user meanwhile (root opens past it).
  Start();
  const std::string device = sim_->devicePath();
  ASSERT_EQ(::chmod(device.c_str(), 0666), 0) << "for the user who is kept out by the mode alone";
  auto othersMayOpen = [&] {
    return test::AsUserWhomPermissionsStop([&] {
      const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      return fd >= 0;
    });
  };
  ASSERT_EQ(::ioctl(line_->fd(), TIOCEXCL), 0);
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  int exclusive = -1;
  ASSERT_EQ(::ioctl(line_->fd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1) << "still the program's after the exchange";
  EXPECT_FALSE(othersMayOpen());
  ASSERT_EQ(::ioctl(line_->fd(), TIOCNXCL), 0);
  EXPECT_TRUE(othersMayOpen()) << "given back";
}

TEST_F(Zalsim, TheLinkFollowsTheDeviceAndGoesWithIt) {
  sim_ = std::make_unique<test::SimProcess>();
  // A stale link from an earlier run is replaced.
  std::filesystem::create_symlink("/dev/pts/no-such-device", sim_->linkPath());
  Begin();
  EXPECT_EQ(std::filesystem::read_symlink(sim_->linkPath()), sim_->devicePath());
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  EXPECT_EQ(sim_->stop(), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(sim_->linkPath()));
}

TEST(ZalsimStart, DoesNotReplaceAFileThatIsNotALink) {
  test::TempDir dir;
  const std::string link = (dir / "ttyZAL").string();
  std::ofstream(link) << "precious";
  const test::SimRun run = test::SimProcess::Run({"--link", link}, 5s);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(run.err, HasSubstr("not a symbolic link"));
  std::ifstream in(link);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "precious");
}

TEST(ZalsimStop, SigintAndSigtermEndItCleanly) {
  for (int sig : {SIGINT, SIGTERM}) {
    test::SimProcess sim;
    sim.start();
    ASSERT_EQ(::kill(sim.pid(), sig), 0);
    EXPECT_EQ(sim.stop(), 0) << sig;
    EXPECT_FALSE(std::filesystem::is_symlink(sim.linkPath())) << sig;
  }
}

// Timing below is checked only from below: zalsim waits on purpose, and a busy machine can
// only make an answer later, never earlier.
TEST_F(Zalsim, PacedAnswersTakeTheLinesTimeAndTheTurnaround) {
  Start({"--pace", "--turnaround", "100"});
  for (const ParameterCase& p : {kParameters[0], kParameters[7]}) {
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(p.readRequest, Bytes(p.defaultAnswer)), p.defaultAnswer) << p.key;
    const auto took = std::chrono::steady_clock::now() - sent;
    // The request's bytes in, the think time, then all but the last byte's own time out.
    const auto bytes = static_cast<long>(Bytes(p.readRequest) + Bytes(p.defaultAnswer) - 1);
    EXPECT_GE(took, 100ms + bytes * 1041us) << p.key;  // 10 bits at 9600 bit/s
  }
}

TEST_F(Zalsim, StandardErrorTellsEachExchange) {
  Start();
  Exchange("FE FF 03 5A 41 4C E7", 7);
  Exchange("02 00 04 00 00 00 00 06", 8);
  Exchange("0F 01 04 81 A9 03 00 41", 4);
  Exchange("FF FF 03 5A 41 4C E8", 4);
  ASSERT_TRUE(sim_->waitForStderr("end session"));
  const std::string err = sim_->stderrText();
  EXPECT_THAT(err, HasSubstr("listening on " + sim_->devicePath()));
  EXPECT_THAT(err, HasSubstr("kill " + std::to_string(sim_->pid())));
  for (const char* line : {"zalsim: begin session\n", "zalsim: read ShutdownDelay -> 120000\n",
                           "zalsim: write BootTime <- 240001\n", "zalsim: end session\n"})
    EXPECT_THAT(err, HasSubstr(line));
}

TEST_F(Zalsim, QuietKeepsStandardErrorForErrors) {
  Start({"-q"});
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  // A malformed request is the program's affair, not an error of zalsim's: not a word.
  line_->send(test::ParseHexBytes("02 00 04 00 00 00 00 07"));
  // A state file that cannot be saved is one: a folder stands where the file goes.
  std::filesystem::create_directory(sim_->statePath());
  EXPECT_EQ(Exchange("0F 01 04 81 A9 03 00 41", 4), "0F 01 00 10");  // BootTime <- 240001
  ASSERT_TRUE(sim_->waitForStderr("cannot replace"));
  ASSERT_EQ(sim_->waitForLogLines(3).size(), 3u);
  EXPECT_EQ(sim_->stop(), 0);
  EXPECT_EQ(sim_->stderrText(),
            "zalsim: cannot replace " + sim_->statePath() + ": Is a directory\n");
}

}  // namespace
}  // namespace zal::sim
