// The command line, and which ports it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "options.h"
#include "port_target.h"
#include "probe_targets.h"
#include "support/temp_dir.h"

namespace zalctl {
namespace {

// Records a failure with the parser's own words and returns a default Options instead of calling
// value() on an error, so one bad case fails its expectations and the test keeps running.
Options Parse(const std::vector<std::string>& args) {
  auto r = ParseCommandLine(args);
  if (!r.ok()) ADD_FAILURE() << r.error().words;
  // A set info means the parser answered --help or --version instead of building options, which
  // these callers never want.
  if (r.ok() && r.value().info) ADD_FAILURE() << "a request for help or the version";
  return r.ok() ? r.value().options : Options{};
}

// Options may come before or after the command. -p takes its value joined on, and --port takes it
// either as the next argument or after '='. Each port is kept in the order given.
TEST(CommandLine, OptionsGoAnywhereAndPortsRepeat) {
  const Options o = Parse({"-pCOM1", "set", "ShutdownDelay=1s", "--port", "/dev/ttyUSB0",
                           "--port=COM3", "--json", "-q", "--dry-run", "--trace", "--", "-x=1"});
  EXPECT_EQ(o.command, Command::Set);
  EXPECT_EQ(o.ports, (std::vector<std::string>{"COM1", "/dev/ttyUSB0", "COM3"}));
  // "-x=1" counts as an assignment only because "--" ends option parsing; elsewhere a word
  // starting with '-' is read as an option, as "-x" is in the refusal table.
  EXPECT_EQ(o.assignments, (std::vector<std::string>{"ShutdownDelay=1s", "-x=1"}));
  EXPECT_TRUE(o.json && o.quiet && o.dryRun && o.trace);

  // "-" is accepted as write's file, which the usage errors call standard input. With no --port
  // the list stays empty, and choosing a port is left to ResolveTargets.
  const Options w = Parse({"write", "-"});
  EXPECT_EQ(w.command, Command::Write);
  EXPECT_EQ(w.file, "-");
  EXPECT_TRUE(w.ports.empty());
}

TEST(CommandLine, UndoTakesABackupAndTheNamesOfValuesReadShort) {
  // Here "saved.ini" becomes the backup file, while "bootTime" and "Aux" on either side of it
  // become value names, kept in their order.
  const Options o = Parse({"undo", "bootTime", "saved.ini", "Aux", "--force", "--no-backup"});
  EXPECT_EQ(o.command, Command::Undo);
  EXPECT_EQ(o.file, "saved.ini");
  EXPECT_EQ(o.undoNames, (std::vector<std::string>{"bootTime", "Aux"}));
  EXPECT_TRUE(o.force && o.noBackup);

  // No file named, so file stays empty; undo then takes the port's newest backup, which is why the
  // refusal table demands exactly one --port for undo.
  const Options newest = Parse({"undo", "-p", "COM2"});
  EXPECT_EQ(newest.file, "") << "no file: the port's newest backup";
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  // --help wins even though "bogus" is no command: the result is info, not an error about the
  // unknown word.
  auto help = ParseCommandLine({"bogus", "--help"});
  ASSERT_TRUE(help.ok() && help.value().info);
  EXPECT_TRUE(help.value().info->help);
  auto version = ParseCommandLine({"--version"});
  ASSERT_TRUE(version.ok() && version.value().info);
  // --version also yields info and is told apart from help only by help being false.
  EXPECT_FALSE(version.value().info->help);
}

// The help tells the same exit statuses as zalctl's guide and man page: a script that
// reads it must learn that a port which does not open is a 1, like a silent device.
TEST(CommandLine, HelpNamesEveryCauseOfExitStatusOne) {
  std::string help = UsageText();
  // Newlines become spaces, so a cause that the usage text wraps over two lines still matches as
  // one phrase.
  std::replace(help.begin(), help.end(), '\n', ' ');
  const std::size_t one = help.find("; 1 ");
  ASSERT_NE(one, std::string::npos) << help;
  // The status-1 section runs from "; 1 " up to "; 2 ". If "; 2 " were missing, find would return
  // npos and substr would clamp to the rest of the text.
  const std::string causes = help.substr(one, help.find("; 2 ", one) - one);
  for (const char* cause :
       {"a port did not open", "did not answer", "an exchange failed", "did not take"})
    EXPECT_NE(causes.find(cause), std::string::npos) << cause << " in: " << causes;
}

// One refused command line and the message expected before the shared hint is appended.
struct Bad {
  std::vector<std::string> args;
  const char* message;
};

// Every usage error ends in the same hint pointing at --help, so each row holds only the part
// before it.
TEST(CommandLine, RefusesBadUsageNamingTheArgument) {
  const std::string hint = " (zalctl --help lists the commands and options)";
  const Bad cases[] = {
      {{}, "no command given"},
      {{"reed"}, "unknown command 'reed'; did you mean read?"},
      {{"read", "--colour"}, "unknown option '--colour'"},
      {{"read", "-x"}, "unknown option '-x'"},
      {{"read", "extra"}, "read takes no arguments, got 'extra'"},
      {{"write"}, "write needs a configuration file, or - for standard input"},
      {{"verify", "a.ini", "b.ini"}, "verify takes one file, got 2"},
      {{"set"}, "set needs at least one NAME=VALUE, such as ShutdownDelay=120s"},
      {{"read", "--port"}, "--port needs a port, such as COM1 or /dev/ttyUSB0"},
      {{"read", "--port="}, "--port= needs a port, such as COM1 or /dev/ttyUSB0"},
      {{"read", "--dry-run"}, "--dry-run applies to write, set and undo only"},
      {{"verify", "a.ini", "--no-backup"}, "--no-backup applies to write, set and undo only"},
      {{"write", "a.ini", "--force"}, "--force applies to undo only"},
      {{"undo", "a.ini", "b.ini"}, "undo takes one backup, got 'a.ini' and 'b.ini'"},
      {{"undo", "-p", "COM1", "-p", "COM2"}, "undo puts back one port's backup: give one --port"},
      {{"backups", "-p", "COM1"}, "backups lists the backups of every port: --port does not apply"},
      {{"defaults", "-p", "COM1"}, "defaults needs no device: --port does not apply"},
  };
  // SCOPED_TRACE tags failures with the row's message. ASSERT_FALSE ends the whole test at the
  // first line that parses, since r.error() has no meaning on success.
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().words, c.message + hint);
  }
}

// Each test gets a fresh temporary directory. The profile file inside it exists only once Profile
// writes it, so a test that never calls Profile resolves with no profile at all.
class Targets : public ::testing::Test {
 protected:
  zal::test::TempDir dir;
  // The initializer reads dir, which works only because dir is declared, and so constructed,
  // before profile.
  std::string profile = (dir / "ZalConfig.INI").string();
  // The ofstream is a temporary, closed and flushed at the end of this statement, before any later
  // Resolve reads the file.
  void Profile(const std::string& text) { std::ofstream(profile) << text; }

  std::vector<PortTarget> Resolve(const std::vector<std::string>& given,
                                  Command c = Command::Read) {
    // Read is the default command, and as the tests show it resolves a single target, where Probe
    // yields several.
    auto r = ResolveTargets(given, c, profile);
    if (!r.ok()) ADD_FAILURE() << r.error().words;
    return r.ok() ? r.value() : std::vector<PortTarget>{};
  }
  std::string Refused(const std::vector<std::string>& given) {
    auto r = ResolveTargets(given, Command::Read, profile);
    // Returns "accepted" on success, so an unexpected success fails the comparison with a readable
    // value instead of an empty string.
    return !r.ok() ? r.error().words : "accepted";
  }
};

TEST_F(Targets, WithoutAPortTheProfileChoosesAsInTheProgram) {
  auto none = Resolve({});  // no profile: ComNum 2, that is COM3, on /dev/ttyS2
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].index, 2);
  EXPECT_EQ(none[0].Label(), "COM3 (/dev/ttyS2)");
  EXPECT_TRUE(none[0].fromProfile);

  // ComNum counts from zero: ComNum=0 picks COM1, and COM1's [Ports] entry replaces the /dev/ttyS0
  // it would otherwise get.
  Profile("[Com]\nComNum=0\n[Ports]\nCOM1=/dev/ttyUSB7\n");
  auto saved = Resolve({});
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].index, 0);
  EXPECT_EQ(saved[0].device, "/dev/ttyUSB7");
  // The resolver maps COM names through the same [Ports] table the target came from.
  EXPECT_EQ(saved[0].resolver("COM1"), "/dev/ttyUSB7");
}

TEST_F(Targets, APathStandsForItselfAndNamesMapThroughPorts) {
  Profile("[Ports]\nCOM2=/dev/serial/by-id/usb-zal\n");
  // A path stands for itself, and COM names match whatever their case. A name missing from [Ports]
  // falls back to /dev/ttyS(n-1): COM4 becomes /dev/ttyS3. Targets given by --port never count as
  // fromProfile.
  auto t = Resolve({"/dev/ttyACM0", "com2", "COM4"});
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Label(), "/dev/ttyACM0");
  // A path target's resolver returns the path for the target's own COM name, so code that opens by
  // COM name reaches the device given.
  EXPECT_EQ(t[0].resolver(zal::PortName(t[0].index)), "/dev/ttyACM0");
  EXPECT_EQ(t[1].Label(), "COM2 (/dev/serial/by-id/usb-zal)");
  EXPECT_EQ(t[1].index, 1);
  EXPECT_EQ(t[2].Label(), "COM4 (/dev/ttyS3)");
  EXPECT_FALSE(t[0].fromProfile || t[1].fromProfile || t[2].fromProfile);
}

TEST_F(Targets, ProbeLooksAtTheFirstFourPorts) {
  // Probe with no --port and no profile yields indices 0 to 3, that is COM1 to COM4, in order.
  auto t = Resolve({}, Command::Probe);
  ASSERT_EQ(t.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)].index, i);
}

TEST_F(Targets, RefusesNamesThatAreNoPortAndOneDeviceTwice) {
  // Numbering starts at COM1, so COM0 is no port.
  EXPECT_EQ(Refused({"COM0"}),
            "--port COM0: expected COM1, COM2, ... or a device path such as /dev/ttyUSB0");
  EXPECT_EQ(Refused({"usb"}),
            "--port usb: expected COM1, COM2, ... or a device path such as /dev/ttyUSB0");
  EXPECT_EQ(Refused({"null"}),
            "--port null: expected COM1, COM2, ... or a device path such as /dev/ttyUSB0; did you "
            "mean /dev/null?");
  // Duplicates are found by device, not by spelling. With no profile, COM1 falls back to
  // /dev/ttyS0, and com2 and COM2 differ only in case.
  EXPECT_EQ(Refused({"COM1", "/dev/ttyS0"}),
            "--port COM1 and --port /dev/ttyS0 are the same device: give each port once");
  EXPECT_EQ(Refused({"com2", "COM2"}),
            "--port com2 and --port COM2 are the same device: give each port once");
}

// A slip of a letter or two, or two letters swapped, gets the name meant; a word that is
// near no name, or as near to two, gets none.
TEST(CommandLine, UnknownCommandsAndOptionsGetTheNearestName) {
  const std::string hint = " (zalctl --help lists the commands and options)";
  // These messages carry the same hint as the usage errors above.
  const Bad cases[] = {
      {{"raed"}, "unknown command 'raed'; did you mean read?"},
      {{"Verfy", "a.ini"}, "unknown command 'Verfy'; did you mean verify?"},
      {{"parms"}, "unknown command 'parms'; did you mean params?"},
      {{"hlep"}, "unknown command 'hlep'; did you mean help?"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"help", "udno"}, "unknown command 'udno'; did you mean undo?"},
      {{"read", "--jsn"}, "unknown option '--jsn'; did you mean --json?"},
      {{"set", "Aux=1", "--dryrun"}, "unknown option '--dryrun'; did you mean --dry-run?"},
      {{"set", "Aux=1", "-dry-run"}, "unknown option '-dry-run'; did you mean --dry-run?"},
      {{"read", "--colour"}, "unknown option '--colour'"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().words, c.message + hint);
  }
}

TEST(ParameterNames, AnUnknownNameGetsTheNearestParameter) {
  // Parameter names get the same nearest-name hint: a dropped letter, two swapped letters in a
  // lower-case spelling, or an extra character.
  EXPECT_EQ(UnknownParameter("BeepTim"), "'BeepTim': no such parameter; did you mean BeepTime?");
  EXPECT_EQ(UnknownParameter("shutdowndelya"),
            "'shutdowndelya': no such parameter; did you mean ShutdownDelay?");
  EXPECT_EQ(UnknownParameter("Aux2"), "'Aux2': no such parameter; did you mean Aux?");
}

// A probe without --port also looks at the devices no COM name stands for, and tells which
// free COM name to map one that answers to.
TEST_F(Targets, ProbeAddsUnmappedDevicesAndNamesAComNameForOneThatAnswers) {
  auto targets = Resolve({}, Command::Probe);
  PortsListing listing;
  PortsListing::Device mapped, unmapped, another;
  mapped.device.path = "/dev/ttyS0";
  mapped.comNames = {"COM1"};
  unmapped.device.path = "/dev/ttyUSB0";
  unmapped.device.byId = "/dev/serial/by-id/usb-FTDI-A10K";
  another.device.path = "/dev/ttyACM0";
  // /dev/ttyS0 is already COM1, so only the other two devices should be added after the four probe
  // targets.
  listing.devices = {mapped, unmapped, another};
  AddUnmappedDevices(targets, listing);
  std::vector<std::string> names;
  for (const PortTarget& t : targets) names.push_back(t.name);
  // An added device is named by its stable byId link when it has one, and otherwise by its path.
  EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4",
                                             "/dev/serial/by-id/usb-FTDI-A10K", "/dev/ttyACM0"}));
  // The added target's resolver sends COM1 to the device itself, not to any profile entry.
  EXPECT_EQ(targets[4].resolver("COM1"), "/dev/serial/by-id/usb-FTDI-A10K");

  // COM1 and COM3 answer; of the two devices that answer, the first gets COM2, the other COM4.
  std::vector<PortReport> reports(targets.size());
  // Each report starts as its target; a nonzero firmware is what marks a port as having answered
  // here.
  for (std::size_t i = 0; i < targets.size(); ++i) reports[i].port = targets[i];
  reports[0].firmware = reports[2].firmware = reports[4].firmware = reports[5].firmware = 7;
  // COM1 and COM3 answered, so COM2 and COM4 are the free names. They are handed out in target
  // order: the byId device gets COM2, /dev/ttyACM0 gets COM4.
  SuggestComNames(reports, profile);
  EXPECT_EQ(reports[4].mapAs, "COM2");
  EXPECT_EQ(
      reports[4].mapHint,
      "no COM name stands for it: add COM2=/dev/serial/by-id/usb-FTDI-A10K under [Ports] in " +
          profile + ", then choose COM2 in ZalConfig's Communication Setup");
  EXPECT_EQ(reports[5].mapAs, "COM4");
  // Target 0 is already reached by a COM name, so it gets no suggestion.
  EXPECT_EQ(reports[0].mapAs, "") << "a COM name needs no mapping";
}

}  // namespace
}  // namespace zalctl
