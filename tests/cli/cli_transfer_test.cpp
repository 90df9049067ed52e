// zalctl against zalsim: each command's main path, with the frames the device received.
#include <sstream>

#include "cli_fixture.h"

namespace zalctl::test {
namespace {

// The device's own values, none of them the default, Aux (which the program never shows)
// included.
const std::map<std::string, std::string> kDeviceState = {
    {"ShutdownDelay", "90000"},    {"TurnOnSettle", "1234"}, {"LowBattLevel", "65"}, {"Aux", "3"},
    {"OnTimeLimit", "4294967295"},
};

// The write session after `set ShutdownDelay=60s LowBattLevel=7.2V` on kDeviceState: the
// two values named, in transfer order, and nothing else.
const Frames kWriteSession = zal::test::SessionAround({
    "02 01 04 60 EA 00 00 51",  // ShutdownDelay=60000
    "0A 01 02 48 00 55",        // LowBattLevel=72
});

// Each case gets its own simulator, reporting firmware revision 9 and seeded with kDeviceState; a
// value not in that map stays at its default, which is why the read below shows
// TurnOffSettle=10000.
class Transfer : public CliTest {
 protected:
  // The 9 given here is the FirmwareRev the read prints and the "firmware":9 the JSON result
  // carries.
  Sim sim{{"--firmware", "9"}};
  void SetUp() override {
    // The state is given before Start, the order every case in these files keeps, so the device
    // answers its very first read with these values.
    sim.State(kDeviceState);
    sim.Start();
  }
};

// FirmwareRev comes first and then the twelve values, seeded or default, one line each; Aux is
// printed too, although the program never shows it.
TEST_F(Transfer, ReadPrintsTheConfigurationFileAfterTheProgramsReadSequence) {
  const CliResult r = Zalctl({"read", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "[ZAL]\nFirmwareRev=9\nShutdownDelay=90000\nTurnOnSettle=1234\nTurnOffSettle=10000\n"
            "ShortPress=1000\nLongPress=4000\nLowBattSettle=10000\nLowBattLevel=65\nAux=3\n"
            "BeepTime=10000\nOnTimeLimit=4294967295\nMinOffTime=5000\nBootTime=240000\n");
  EXPECT_EQ(r.err, "");
  // A read is exactly the 15-frame read session, in the program's own order, and nothing else.
  EXPECT_EQ(sim.Received(15), kReadSession);
}

TEST_F(Transfer, SetReadsWritesWhatChangesInOrderAndVerifies) {
  const CliResult r = Zalctl({"set", "ShutdownDelay=60s", "LowBattLevel=7.2V", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // 35 frames are 15 for the read, 5 for the write session (begin, firmware, the two writes, end)
  // and 15 for the read-back that verifies them.
  EXPECT_EQ(sim.Received(35), Concat({kReadSession, kWriteSession, kReadSession}));

  const std::string out = Squeezed(r.out);
  EXPECT_NE(out.find("ShutdownDelay 90000 -> 60000 changed, verified"), std::string::npos) << r.out;
  EXPECT_NE(out.find("LowBattLevel 65 -> 72 changed, verified"), std::string::npos) << r.out;
  EXPECT_NE(out.find("Aux 3 unchanged"), std::string::npos) << r.out;
  // The summary counts all twelve values: the two written plus ten left alone, TurnOnSettle and
  // Aux among them.
  EXPECT_NE(out.find("2 changed and verified, 10 unchanged"), std::string::npos) << r.out;
  const auto state = sim.state();
  EXPECT_EQ(state.at("ShutdownDelay"), "60000");
  EXPECT_EQ(state.at("LowBattLevel"), "72");
  EXPECT_EQ(state.at("Aux"), "3");
  EXPECT_EQ(state.at("TurnOnSettle"), "1234");
}

TEST_F(Transfer, APartialFileChangesOnlyWhatItNames) {
  // From standard input, as a script would pipe it.
  const CliResult r = Zalctl({"write", "-", "-p", sim.path()},
                             WithInput("; only the beep\n[ZAL]\nBeepTime=20000\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  // 34 is one fewer than the two-value case above: 15 read, then begin, firmware, one write and
  // end, then 15 read back.
  EXPECT_EQ(
      sim.Received(34),
      Concat({kReadSession, zal::test::SessionAround({"0C 01 04 20 4E 00 00 7F"}), kReadSession}))
      << "BeepTime=20000 alone is written";

  auto state = sim.state();
  EXPECT_EQ(state.at("BeepTime"), "20000");
  // With BeepTime taken out, every seeded value must be as it was, and an unseeded one such as
  // TurnOffSettle keeps its default.
  state.erase("BeepTime");
  for (const auto& [key, value] : kDeviceState) EXPECT_EQ(state.at(key), value) << key;
  EXPECT_EQ(state.at("TurnOffSettle"), "10000");
}

TEST_F(Transfer, FirmwareRevInAFileIsReportedNeverWritten) {
  const std::string file = WriteFile("fw.ini", "[ZAL]\nFirmwareRev=3\nBeepTime=20000\n");
  const CliResult r = Zalctl({"write", file, "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("FirmwareRev: the file says 3, the device has 9; it is the device's own and "
                       "is not written"),
            std::string::npos)
      << r.out;
  // The file's FirmwareRev=3 differs from the device's 9, yet none of the 34 frames received may
  // begin with 01 01.
  for (const std::string& f : sim.Received(34)) EXPECT_NE(f.substr(0, 5), "01 01") << f;
}

TEST_F(Transfer, DryRunShowsTheDifferencesAndFramesAndSendsOnlyTheReads) {
  const CliResult r =
      Zalctl({"set", "--dry-run", "ShutdownDelay=60s", "LowBattLevel=72", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string out = Squeezed(r.out);
  EXPECT_NE(out.find("ShutdownDelay 90000 -> 60000\n"), std::string::npos) << r.out;
  EXPECT_NE(out.find("LowBattLevel 65 -> 72\n"), std::string::npos) << r.out;
  // The differences end where the frame listing starts, so TurnOnSettle (seeded, but not named)
  // may appear only among the frames, never above them.
  const std::string differences = out.substr(0, out.find("a write would send:"));
  EXPECT_EQ(differences.find("TurnOnSettle"), std::string::npos) << "only differences are listed\n"
                                                                 << r.out;
  for (const std::string& frame : kWriteSession)
    EXPECT_NE(r.out.find(frame), std::string::npos) << frame;
  // A dry run sends only the 15 read frames, and the device's ShutdownDelay stays at 90000.
  EXPECT_EQ(sim.Received(15), kReadSession);
  EXPECT_EQ(sim.state().at("ShutdownDelay"), "90000");
}

TEST_F(Transfer, DryRunPrintsByteForByteTheFramesTheWriteThenSends) {
  const std::vector<std::string> write = {"set", "ShutdownDelay=60s", "LowBattLevel=72", "-p",
                                          sim.path()};
  std::vector<std::string> dryRun = write;
  dryRun.insert(dryRun.begin() + 1, "--dry-run");
  const CliResult preview = Zalctl(dryRun);
  ASSERT_EQ(preview.status, 0) << preview.err;
  Frames printed;
  // A frame line is four spaces, two or more upper-case hex bytes separated by single spaces, then
  // a space; group 1 captures just the bytes.
  const std::regex frameLine(R"(^    ([0-9A-F]{2}(?: [0-9A-F]{2})+) )");
  std::istringstream lines(preview.out);
  for (std::string line; std::getline(lines, line);)
    if (std::smatch m; std::regex_search(line, m, frameLine)) printed.push_back(m[1]);

  const CliResult written = Zalctl(write);
  ASSERT_EQ(written.status, 0) << written.err;
  // The dry run's read, then the write's read, write and read-back.
  const Frames received = sim.Received(15 + 35);
  ASSERT_EQ(received.size(), 50u);
  // The simulator keeps every frame across both runs: 0 to 14 are the dry run's read, 15 to 29 the
  // write's read, so 30 to 34 are its write session, which must equal what the dry run printed.
  EXPECT_EQ(printed, Frames(received.begin() + 30, received.begin() + 35)) << preview.out;
}

TEST_F(Transfer, VerifyListsTheDifferencesAndExitsWithThree) {
  const std::string same =
      WriteFile("same.ini", "[ZAL]\nFirmwareRev=1\nShutdownDelay=90000\nAux=3\n");
  // same.ini says FirmwareRev=1 against the device's 9 and still matches: verify does not count
  // the firmware revision as a difference.
  const CliResult match = Zalctl({"verify", same, "-p", sim.path()});
  EXPECT_EQ(match.status, 0) << match.err;
  EXPECT_NE(match.out.find(sim.path() + ": the device matches the file"), std::string::npos)
      << match.out;

  const std::string other =
      WriteFile("other.ini", "[ZAL]\nShutdownDelay=90000\nAux=1\nBootTime=1\n");
  const CliResult differ = Zalctl({"verify", other, "-p", sim.path()});
  // Differences give exit status 3; here Aux (3 on the device, 1 in the file) and BootTime
  // (default 240000, 1 in the file), while the equal ShutdownDelay is not listed.
  EXPECT_EQ(differ.status, 3) << differ.err;
  const std::string out = Squeezed(differ.out);
  EXPECT_NE(out.find(sim.path() + ": 2 differences"), std::string::npos) << differ.out;
  EXPECT_NE(out.find(" Aux 3 1\n"), std::string::npos) << differ.out;
  EXPECT_NE(out.find(" BootTime 240000 1\n"), std::string::npos) << differ.out;
  EXPECT_EQ(out.find("ShutdownDelay"), std::string::npos) << differ.out;
  // Both verifies together sent only two read sessions: verify never writes.
  EXPECT_EQ(sim.Received(30), Concat({kReadSession, kReadSession}));
}

TEST_F(Transfer, WithoutAPortTheProgramsProfileChoosesAndStaysUntouched) {
  const std::string profileText =
      "; chosen in Communication Setup\r\n[Com]\r\nComNum=3\r\n[Ports]\r\nCOM4=" + sim.path() +
      "\r\n";
  const std::string profile = WriteFile("ZalConfig.INI", profileText);
  // With no -p, the port can come only from the profile, which maps to the simulator's path.
  const CliResult r = Zalctl({"read"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("ShutdownDelay=90000\n"), std::string::npos) << r.out;
  std::ifstream in(profile, std::ios::binary);
  // The profile is read back in binary so that its CRLF line ends count: any rewrite, even one
  // that only changed line ends, fails here.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), profileText);
}

TEST_F(Transfer, TraceShowsEveryFrameOnTheLine) {
  const CliResult r = Zalctl({"read", "--trace", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  Frames sent, answers;
  // A trace line is a millisecond time stamp, the port, > for a frame sent or < for an answer, the
  // hex bytes, two spaces, then a word for the outcome.
  const std::regex line(R"(^\d\d:\d\d:\d\d\.\d\d\d (\S+) ([<>]) ([0-9A-F ]+?)  (.*)$)");
  for (const std::string& l : Lines(r.err)) {
    std::smatch m;
    // Every line on standard error must be a trace line: nothing else may be mixed in.
    ASSERT_TRUE(std::regex_match(l, m, line)) << l;
    EXPECT_EQ(m[1], sim.path());
    (m[2] == ">" ? sent : answers).push_back(m[3]);
    if (m[2] == "<") {
      EXPECT_EQ(m[4], "ok");
    }
  }
  EXPECT_EQ(sent, kReadSession);
  ASSERT_EQ(answers.size(), 15u);
  EXPECT_EQ(answers[0], "FE FF 03 5A 41 4C E7");
  EXPECT_EQ(answers[1], "01 00 01 09 0B");  // firmware revision 9
  EXPECT_EQ(answers[2], "02 00 04 90 5F 01 00 F6");
}

TEST_F(Transfer, OnATerminalEachTransferShowsItsSteps) {
  CliSettings terminal;
  terminal.stderrOnTerminal = true;
  const CliResult r = Zalctl({"set", "BeepTime=20s", "ShortPress=2s", "-p", sim.path()}, terminal);
  EXPECT_EQ(r.status, 0) << r.err;
  // Twelve reads, the two writes, twelve reads back.
  for (const auto& [phase, steps] : {std::pair{"read", 12}, {"write", 2}, {"verify", 12}}) {
    const std::string bar = sim.path() + " " + phase;
    for (int step = 0; step <= steps; ++step) {
      const std::string done(static_cast<std::size_t>(step), '#');
      const std::string left(static_cast<std::size_t>(steps - step), '.');
      // Each step from 0 to the total must have been drawn, for example write at step 1 as "[#.]
      // 1/2".
      EXPECT_NE(r.err.find(bar + " [" + done + left + "] " + std::to_string(step) + "/" +
                           std::to_string(steps)),
                std::string::npos)
          << bar << " at " << step << "\n"
          << r.err;
    }
  }
  // No bar may count past its total.
  EXPECT_EQ(r.err.find("13/12"), std::string::npos);
  EXPECT_EQ(r.err.find("3/2"), std::string::npos);

  const CliResult quiet = Zalctl({"read", "-q", "-p", sim.path()}, terminal);
  EXPECT_EQ(quiet.status, 0);
  // -q silences the progress even on a terminal.
  EXPECT_EQ(quiet.err, "");
}

TEST_F(Transfer, JsonGivesTheValuesBeforeAndAfterAndEachResult) {
  const CliResult r = Zalctl({"--json", "set", "BeepTime=20s", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // The whole JSON result is one line.
  ASSERT_EQ(lines.size(), 1u) << r.out;
  const std::string& j = lines[0];
  EXPECT_NE(j.find("{\"version\":2,\"port\":\"" + sim.path() + "\",\"device\":\"" + sim.path() +
                   "\",\"command\":\"set\",\"status\":0,\"result\":\"ok\",\"firmware\":9,"),
            std::string::npos)
      << j;
  // before and after each hold the full set of values, ShutdownDelay first, even for a set naming
  // only BeepTime.
  EXPECT_NE(j.find("\"before\":{\"ShutdownDelay\":90000,"), std::string::npos) << j;
  EXPECT_NE(j.find("\"after\":{\"ShutdownDelay\":90000,"), std::string::npos) << j;
  EXPECT_NE(j.find("{\"name\":\"BeepTime\",\"before\":10000,\"target\":20000,\"after\":20000,"
                   "\"result\":\"changed\"}"),
            std::string::npos)
      << j;
  EXPECT_NE(
      j.find("{\"name\":\"Aux\",\"before\":3,\"target\":3,\"after\":3,\"result\":\"unchanged\"}"),
      std::string::npos)
      << j;
  EXPECT_NE(j.find(",\"shortAnswers\":[],"), std::string::npos) << j;
  EXPECT_TRUE(j.ends_with(",\"errors\":[],\"notes\":[]}")) << j;
}

}  // namespace
// A value the program would not write is refused once the device's values are known,
// before any write frame: the read is all the device receives.
TEST_F(Transfer, AValueOutsideTheProgramsRangeIsRefusedAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{"set", "ShutdownDelay=90"},
       "",
       "ShutdownDelay=90 is 90 ms (a bare number is in milliseconds); the delay must be 10 s to "
       "6000 s: did you mean 90s?"},
      {{"set", "BeepTime=20s", "LowBattSettle=65.5s"},
       "",
       "LowBattSettle=65.5s is 65500 ms; the low-battery settling time must be 0 s to 65 s"},
      {{"write", "-"},
       "[ZAL]\nShutdownDelay=90\n",
       "standard input: ShutdownDelay=90 is 90 ms (a configuration file gives milliseconds); the "
       "delay must be 10 s to 6000 s: did you mean 90000?"},
  };
  // Frames accumulate across the three runs on the one simulator, so the expected count grows by
  // one read session per case: 15, 30, 45.
  std::size_t frames = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-p", sim.path()});
    // c.input is empty for the set cases, and it feeds standard input only to the write - case.
    const CliResult r = Zalctl(args, WithInput(c.input));
    EXPECT_EQ(r.status, 2);
    // In the second case BeepTime=20s is acceptable, yet because LowBattSettle is out of range the
    // whole command is refused and not even the valid value is sent.
    EXPECT_NE(r.err.find(c.message + "; nothing was written"), std::string::npos) << r.err;
    frames += kReadSession.size();
    EXPECT_EQ(sim.Received(frames).size(), frames) << "the read, and nothing after it";
  }
  // Compared as a whole map: no value, and no new key, may have appeared.
  EXPECT_EQ(sim.state(), kDeviceState) << "the device's state file was never rewritten";
}

TEST_F(Transfer, GetPrintsTheNamedValuesInTheOrderGiven) {
  const CliResult r = Zalctl({"get", "aux", "ShutdownDelay", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Names are matched regardless of case ("aux" prints as Aux), and the output follows the order
  // given, not the transfer order.
  EXPECT_EQ(r.out, "Aux=3\nShutdownDelay=90000\n");
  EXPECT_EQ(sim.Received(15), kReadSession);
  const CliResult unknown = Zalctl({"get", "BootTim", "-p", sim.path()});
  EXPECT_EQ(unknown.status, 2);
  // An unknown name is a usage error, status 2, with the closest parameter suggested.
  EXPECT_EQ(unknown.err, "zalctl: 'BootTim': no such parameter; did you mean BootTime?\n");
}

}  // namespace zalctl::test
