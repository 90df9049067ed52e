// zalctl when things go wrong: each failure class has its exit status and its words, and
// bad input sends nothing at all.
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>

#include "cli_fixture.h"
#include "support/temp_dir.h"

namespace zalctl::test {
namespace {

class Failure : public CliTest {};

// The fault silences every answer, so the begin request never gets a reply and zalctl must give up
// without sending a second frame or reading any input into a write.
TEST_F(Failure, NoAnswerToTheBeginStopsTheRunAtOnce) {
  Sim sim({"--fault", "silent:all"});
  sim.Start();
  const CliResult r = Zalctl({"write", "-p", sim.path(), "-"}, WithInput("[ZAL]\nAux=2\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zalctl: no device answers on " + sim.path() + "\n");
  EXPECT_EQ(r.out, "");
  // Received waits up to ten seconds for one frame, so getting exactly that one frame back shows
  // nothing followed the begin request.
  EXPECT_EQ(sim.Received(1), (Frames{"FE FF 03 5A 41 4C E7"}));
}

TEST_F(Failure, ABadChecksumNamesThePortAndTheCommand) {
  // The fault corrupts the checksum of the answer to command 4, which the expected message names
  // as the read of TurnOnSettle.
  Sim sim({"--fault", "bad-checksum:4"});
  sim.Start();
  const CliResult r = Zalctl({"read", "-p", sim.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "") << "a configuration read in part is no backup";
  EXPECT_NE(r.err.find("zalctl: " + sim.path() +
                       ": Checksum Error on command 0x0004 (read TurnOnSettle): the answer was "
                       "04 00 02 E8 03 F2 (its bytes add up to F1)\n"),
            std::string::npos)
      << r.err;
  // The bad answer does not end the session: all 15 frames of the normal read still go out, but
  // standard output stays empty.
  EXPECT_EQ(sim.Received(15), kReadSession) << "the other exchanges still run";
}

TEST_F(Failure, AFailedWriteExchangeIsReportedAndEverythingIsStillVerified) {
  // The device takes the value but its answer is lost: the read-back shows that it took.
  Sim sim({"--fault", "silent:0x10A"});
  sim.Start();
  // Values are given in user units and reported in device units: 7.2V becomes 72 tenths of a volt
  // (from 70), and 1s becomes 1000 ms (from 10000).
  const CliResult r = Zalctl({"set", "LowBattLevel=7.2V", "BeepTime=1s", "-p", sim.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find(sim.path() + ": Read Error on command 0x010A (write LowBattLevel): no answer"),
      std::string::npos)
      << r.err;
  // Reports pad their columns with blanks, so the text is squeezed before searching, to match
  // whatever the column widths are.
  const std::string out = Squeezed(r.out);
  EXPECT_NE(out.find("LowBattLevel 70 -> 72 changed, verified"), std::string::npos) << r.out;
  EXPECT_NE(out.find("BeepTime 10000 -> 1000 changed, verified"), std::string::npos) << r.out;
  // Two values make 35 frames, one more than the 34 that a set of one value sends in the held-port
  // tests. The run still exits 1 although both read-backs match.
  EXPECT_EQ(sim.Received(35).size(), 35u);
}

TEST_F(Failure, AWriteThatDoesNotTakeIsCaughtByTheReadBack) {
  // The fault makes the simulator answer the write of command 0x102 but not keep the value, so
  // only the read-back can show it did not take.
  Sim sim({"--fault", "forget:0x102"});
  sim.Start();
  const CliResult r = Zalctl({"set", "ShutdownDelay=60s", "TurnOffSettle=2s", "-p", sim.path()});
  EXPECT_EQ(r.status, 1);
  const std::string out = Squeezed(r.out);
  EXPECT_NE(out.find("ShutdownDelay 120000 -> 60000 MISMATCH: the device holds 120000"),
            std::string::npos)
      << r.out;
  EXPECT_NE(out.find("TurnOffSettle 10000 -> 2000 changed, verified"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(sim.path() + ": the device kept other values for ShutdownDelay"),
            std::string::npos)
      << r.err;
  // ASSERT_EQ rather than EXPECT_EQ, because frames[17] is indexed below and would be out of range
  // if fewer frames arrived.
  const Frames frames = sim.Received(35);
  ASSERT_EQ(frames.size(), 35u);
  EXPECT_EQ(frames[17], "02 01 04 60 EA 00 00 51") << "the write went out";
  // The simulator's own stored state shows the device still holds the old 120000, not only
  // zalctl's report.
  EXPECT_EQ(sim.state().at("ShutdownDelay"), "120000");
}

TEST_F(Failure, ANonexistentDeviceIsExplainedWithTheDevicesThatExist) {
  // Opening the path fails before any simulator is involved. After the first line, the message
  // either lists the serial devices or says there are none, depending on the machine.
  const CliResult r = Zalctl({"read", "-p", "/dev/zal-no-such-port"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      r.err.starts_with("zalctl: /dev/zal-no-such-port: no such device /dev/zal-no-such-port\n"))
      << r.err;
  const bool listed = r.err.find("Serial devices on this system:") != std::string::npos;
  const bool none = r.err.find("No serial devices found") != std::string::npos;
  // Comparing two bools with != is an exclusive or: exactly one of the two endings must appear.
  EXPECT_TRUE(listed != none) << r.err;
}

TEST_F(Failure, SomethingThatIsNoSerialDeviceIsNeverWritten) {
  // The file lives in the test's own config directory. The mode in the expected message holds
  // where the umask leaves new files at rw-r--r--.
  const std::string file = WriteFile("not-a-port", "untouched");
  const CliResult r = Zalctl({"set", "Aux=2", "-p", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zalctl: " + file + ": " + file +
                       " is not a serial device (-rw-r--r--); nothing was sent to it\n");
  std::ifstream in(file);
  // Reading the whole file back unchanged proves zalctl wrote nothing to it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
}

TEST_F(Failure, ABusyPortNamesTheProcessThatHoldsIt) {
  Sim sim;
  sim.Start();
  // The test process itself holds the port with an exclusive flock. LOCK_NB makes the assertion
  // fail at once rather than block, if something else already holds it.
  const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const CliResult r = Zalctl({"read", "-p", sim.path()});
  ::close(fd);
  EXPECT_EQ(r.status, 1);
  // Only the pid and the opening parenthesis are checked, because the process name that follows is
  // that of the test binary.
  EXPECT_NE(r.err.find("zalctl: " + sim.path() +
                       ": busy: another program has the port open\n"
                       "  Locked by:\n    process " +
                       std::to_string(::getpid()) + " ("),
            std::string::npos)
      << r.err;
  // An empty frame log means the refusal came before any byte reached the line.
  EXPECT_TRUE(sim.process().logLines().empty());
}

TEST_F(Failure, PermissionDeniedNamesTheGroupAndHowToJoinIt) {
  // AsNobody is empty unless the test runs as root and /usr/bin/setpriv is executable, and the
  // test is skipped then, as it is without a dialout group.
  const std::optional<CliSettings> asNobody = AsNobody();
  if (!asNobody) GTEST_SKIP() << "needs root and setpriv (util-linux), to run zalctl as nobody";
  const group* dialout = ::getgrnam("dialout");
  if (!dialout) GTEST_SKIP() << "needs the group dialout";
  Sim sim;
  sim.Start();
  // As a serial adapter is on Debian: root's, group dialout, rw for both.
  ASSERT_EQ(::chown(sim.path().c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(::chmod(sim.path().c_str(), 0660), 0);
  const CliResult r = Zalctl({"read", "-p", sim.path()}, *asNobody);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zalctl: " + sim.path() + ": permission denied (" + sim.path() +
                       " is crw-rw----, group dialout)\n"
                       "  Members of the group dialout may use it. Join it with\n"
                       "    sudo usermod -aG dialout nobody\n"
                       "  then log out and in again\n");
  EXPECT_TRUE(sim.process().logLines().empty());
}

// Range tails shared by the table below: 32-bit time parameters take up to 4294967295 ms and
// 16-bit ones up to 65535 ms.
const std::string kTimeRange = " takes 0 to 4294967295 ms (or in s, min)";
const std::string k16BitRange = " takes 0 to 65535 ms (or in s, min)";
// Oversized values for the quoting rule: a message shows the first 60 bytes, then "..." and the
// full length. For example, "0." plus 5000 zeros plus "1s" is 5004 bytes, shown as "0." and 58
// zeros.
const std::string kTenThousandOnes(10000, '1');
const std::string kZeros(5000, '0');
const std::string kLongLine(10000, 'x');

// One row of the bad-input table. Every row must end in exit 2, the exact message on standard
// error, and nothing on standard output.
struct BadInput {
  std::vector<std::string> args;  // the simulator's path is added
  std::string input;              // standard input, for write -
  std::string message;            // what zalctl says, after "zalctl: "
};

// Every refusal of bad input, one simulator for the whole table: it must never see a frame.
TEST_F(Failure, BadInputExitsWithTwoAndSendsNothing) {
  // A single simulator serves the whole table, so one empty frame log at the end covers every
  // case.
  Sim sim;
  sim.Start();
  const std::string hint = " (zalctl --help lists the commands and options)";
  // missing.ini is never created, which yields the "cannot be read" case.
  const std::string missing = (config / "missing.ini").string();
  // Builds the message for input with no writable key. verify uses the verb "compare", and
  // FirmwareRev alone counts as no value because it is only ever read.
  const auto namesNoValue = [](const std::string& source, const std::string& verb) {
    return source + " names no value to " + verb +
           " (FirmwareRev is the device's own): a configuration file has [ZAL] and at least one "
           "Key=value line, as zalctl read prints it";
  };
  // Among the rows, the duplicate check is case-insensitive (BeepTime against beeptime).
  // MinOffTime=4294967.296s is 4294967296 ms, one past the 32-bit limit. Control bytes and NULs
  // come back escaped as \x1B and \x00. The last row, 2 << 20 (2097152) bytes of ';', is twice the
  // 1 MiB input limit.
  const BadInput cases[] = {
      {{"raed"}, "", "unknown command 'raed'; did you mean read?" + hint},
      {{"read", "--verbose"}, "", "unknown option '--verbose'" + hint},
      {{"set", "ShutdownDelay:60s"},
       "",
       "'ShutdownDelay:60s': expected NAME=VALUE, such as ShutdownDelay=120s"},
      {{"set", "Beep=1"},
       "",
       "'Beep': no such parameter; the names are ShutdownDelay TurnOnSettle TurnOffSettle "
       "ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime OnTimeLimit MinOffTime "
       "BootTime"},
      {{"set", "TurnOnSettle=70000"},
       "",
       "TurnOnSettle=70000: too large; TurnOnSettle takes 0 to 65535 ms (or in s, min)"},
      {{"set", "Aux=-1"}, "", "Aux=-1: negative; Aux takes 0 to 255, without a unit"},
      {{"set", "ShutdownDelay=7.2V"},
       "",
       "ShutdownDelay=7.2V: the unit 'V' does not fit ShutdownDelay; ShutdownDelay takes 0 to "
       "4294967295 ms (or in s, min)"},
      {{"set", "BeepTime=1s", "ShutdownDelay=1s", "beeptime=2s"}, "", "BeepTime is named twice"},
      {{"set", "FirmwareRev=8"},
       "",
       "FirmwareRev: the firmware revision is read from the device, never written"},
      {{"write", "-"},
       "[ZAL]\nBeepTime=1000\nBootTime\n",
       "standard input, line 3: 'BootTime': expected KEY=VALUE, a [ZAL] header or a ';' comment"},
      {{"write", "-"},
       "[ZAL]\nBeep=1000\n",
       "standard input, line 2: unknown key 'Beep'; the keys are FirmwareRev ShutdownDelay "
       "TurnOnSettle TurnOffSettle "
       "ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime OnTimeLimit MinOffTime "
       "BootTime"},
      {{"write", "-"},
       "[ZAL]\nAux=1\nAux=2\n",
       "standard input, line 3: Aux given twice (first on line 2)"},
      {{"verify", "-"},
       "[ZAL]\nLowBattLevel=65536\n",
       "standard input, line 2: LowBattLevel=65536: too large; LowBattLevel takes 0 to 65535 "
       "tenths of a volt"},
      {{"write", missing}, "", missing + ": cannot be read: No such file or directory"},
      // A truncated backup, or none at all, is no restore.
      {{"write", "-"}, "", namesNoValue("standard input", "write")},
      {{"write", "-"}, "; rack 3\n\n# nothing else\n", namesNoValue("standard input", "write")},
      {{"verify", "-"}, "[ZAL]\n", namesNoValue("standard input", "compare")},
      {{"write", "-"}, "[ZAL]\nFirmwareRev=7\n", namesNoValue("standard input", "write")},
      {{"write", "-"},
       "[ZAL]\nAux=2\n[zal]\nBootTime=5\n",
       "standard input, line 3: a second [zal] header (the first is on line 1); the file has one "
       "section, [ZAL]"},
      {{"read", "-p", "ttyUSB0"},
       "",
       "--port ttyUSB0: expected COM1, COM2, ... or a device path such as /dev/ttyUSB0"},
      {{"read", "--dry-run"}, "", "--dry-run applies to write, set and undo only" + hint},
      // Values and configuration files full of nonsense: ten thousand characters, control
      // characters, other scripts' digits, exponents, thousands of digits. Each message quotes
      // it harmlessly: no control character reaches the terminal, no NUL cuts the message
      // short, no screenful of input comes back.
      {{"set", "ShutdownDelay=" + kTenThousandOnes},
       "",
       "ShutdownDelay=" + std::string(60, '1') + "... (10000 bytes): too large; ShutdownDelay" +
           kTimeRange},
      {{"set", "TurnOnSettle=1\x1b[2J"},
       "",
       "TurnOnSettle=1\\x1B[2J: the unit 'J' does not fit TurnOnSettle; TurnOnSettle" +
           k16BitRange},
      {{"set", "BeepTime=1e3"}, "", "BeepTime=1e3: not a number; BeepTime" + kTimeRange},
      {{"set", "LowBattLevel=7.2e0V"},
       "",
       "LowBattLevel=7.2e0V: not a number; LowBattLevel takes 0 to 65535 tenths of a volt (or "
       "volts "
       "with V, as in 7.2V)"},
      {{"set", "Aux=\xef\xbc\x91"},
       "",
       "Aux=\xef\xbc\x91: not a number; Aux takes 0 to 255, without a unit"},
      {{"set",
        "ShutdownDelay=\xe2\x88\x92"
        "5"},
       "",
       "ShutdownDelay=\xe2\x88\x92"
       "5: not a number; ShutdownDelay" +
           kTimeRange},
      {{"set", "LongPress=0." + kZeros + "1s"},
       "",
       "LongPress=0." + std::string(58, '0') +
           "... (5004 bytes): not a whole number of ms; LongPress" + k16BitRange},
      {{"set", "MinOffTime=4294967.296s"},
       "",
       "MinOffTime=4294967.296s: too large; MinOffTime" + kTimeRange},
      {{"set",
        "Shutdown\x1b"
        "Delay=5"},
       "",
       "'Shutdown\\x1BDelay': no such parameter; did you mean ShutdownDelay?"},
      {{"set", "Frobnicate=5"},
       "",
       "'Frobnicate': no such parameter; the names are ShutdownDelay TurnOnSettle TurnOffSettle "
       "ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime OnTimeLimit MinOffTime "
       "BootTime"},
      // A NUL would otherwise end the message there.
      {{"write", "-"},
       std::string("[ZAL]\nShutdownDelay=1\0"
                   "2\n",
                   23),
       "standard input, line 2: ShutdownDelay=1\\x002: not a whole number in device units; "
       "ShutdownDelay takes 0 to 4294967295 ms"},
      {{"write", "-"},
       "[ZAL]\n" + kLongLine + "\n",
       "standard input, line 2: '" + std::string(60, 'x') +
           "... (10000 bytes)': expected KEY=VALUE, a [ZAL] header or a ';' comment"},
      {{"write", "-"},
       std::string("\xff\xfe[\0Z\0A\0L\0]\0\r\0\n\0", 16),
       std::string(
           "standard input, line 1: '\xff\xfe[\\x00Z\\x00A\\x00L\\x00]\\x00\\r\\x00': expected "
           "KEY=VALUE, a [ZAL] header or a ';' comment")},
      // Reading on would never end on /dev/zero, and fill the memory on the way.
      {{"write", "-"},
       "[ZAL]\n" + std::string(2 << 20, ';'),
       "standard input: larger than 1 MiB, not a configuration file"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.message);
    // The row is copied so the simulator's port can be appended. Every run gets a port, so the
    // refusal must come before it is used.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-p", sim.path()});
    // WithInput is passed even for an empty string, so no case reads from the test's own terminal.
    const CliResult r = Zalctl(args, WithInput(c.input));
    // Exit 2 marks bad input, apart from the exit 1 of the device and port failures above.
    EXPECT_EQ(r.status, 2);
    // Whole-string equality: the message must be the only line on standard error.
    EXPECT_EQ(r.err, "zalctl: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(sim.process().logLines().empty()) << "nothing reached the line";
  EXPECT_TRUE(sim.process().stderrText().find("hung up") == std::string::npos);
}

// A framing slip (a request byte lost) leaves the device silent: the read stops after two
// exchanges in a row that nothing answered, as a write does, instead of waiting out all.
TEST_F(Failure, AReadStopsAfterTwoUnansweredExchanges) {
  // Commands 4 and 5 go unanswered. Two silent exchanges in a row must end the read, rather than
  // it waiting out all 15 frames.
  Sim sim({"--fault", "silent:4", "--fault", "silent:5"});
  sim.Start();
  const CliResult r = Zalctl({"read", "-p", sim.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(sim.path() + ": the device stopped answering"), std::string::npos) << r.err;
  EXPECT_EQ(sim.Received(5).size(), 5u)
      << "begin, the firmware, ShutdownDelay, then the two unanswered";
  // The log holds exactly five frames, so no sixth request follows the two unanswered ones.
  EXPECT_EQ(sim.process().logLines().size(), 5u);
}

// Opening a FIFO waits for a writer, a device gives what it likes: write, verify and undo
// take a regular file or standard input, and refuse anything else before any port opens.
TEST_F(Failure, AFileThatIsNoRegularFileIsRefusedBeforeAnyPortOpens) {
  Sim sim;
  sim.Start();
  zal::test::TempDir dir;
  const std::string fifo = (dir / "fifo").string();
  // Each special file sits in a fresh temporary directory, removed with it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = (dir / "socket").string();
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating NUL. The zero-initialised address supplies it, so the
  // path must be strictly shorter than the field.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the socket file at the path. No listen is needed, because only the file's type
  // matters.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string directory = dir.path().string();
  struct NotRegular {
    std::string path;
    std::string what;
  };
  // /dev/zero and /dev/null are character devices that would hand out endless or empty input, so
  // they are refused by type before any read.
  const NotRegular files[] = {
      {fifo, "a FIFO (a named pipe)"},
      {directory, "a directory"},
      {"/dev/null", "a character device"},
      {"/dev/zero", "a character device"},
      {socketPath, "a socket"},
  };
  // Five files times three commands makes fifteen runs, each expected to exit 2 with the same
  // wording.
  for (const NotRegular& f : files)
    for (const char* command : {"write", "verify", "undo"}) {
      SCOPED_TRACE(std::string(command) + " " + f.path);
      const CliResult r = Zalctl({command, f.path, "-p", sim.path()});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zalctl: " + f.path + ": is " + f.what +
                           ", not a configuration file; give a file, or - for standard input\n");
    }
  ::close(sock);
  // Checked after all fifteen runs: each refusal came before any port opened.
  EXPECT_TRUE(sim.process().logLines().empty()) << "nothing reached the line";
}

}  // namespace
}  // namespace zalctl::test
