// What zalctl's backups can be trusted with when names, files and devices are hostile:
// ports with control characters in their names, relative port names in two folders,
// files planted in the backup folder, a firmware revision that cannot be read, backups cut
// short, an undo cut off, a home that is no place. zalsim's state file and the backup
// folder are the oracle.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "config/backups/backup_store.h"
#include "cli_fixture.h"
#include "support/error_words.h"

namespace zalctl::test {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::string>;

class BackupTrust : public CliTest {
 protected:
  zal::test::TempDir stateHome, places;
  zal::BackupStore store{(stateHome / "zalconfig" / "backups").string()};

  CliResult Run(const std::vector<std::string>& args, CliSettings settings = {}) {
    settings.env.emplace("XDG_STATE_HOME", stateHome.path().string());
    return Zalctl(args, std::move(settings));
  }
  /// zalctl run in the folder `dir`.
  CliResult RunIn(const fs::path& dir, const std::vector<std::string>& args) {
    CliSettings in;
    in.runAs = {"sh", "-c", "cd \"$0\" || exit 99; exec \"$@\"", dir.string()};
    return Run(args, in);
  }
  static std::string Identity(const std::string& path) { return fs::canonical(path).string(); }
  static zal::ParameterValues ValuesOf(const State& s) {
    zal::ParameterValues v{};
    for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
      const auto it = s.find(std::string(zal::Parameters()[i].key));
      v[i] = it == s.end() ? zal::Parameters()[i].defaultValue
                           : static_cast<std::uint32_t>(std::stoul(it->second));
    }
    return v;
  }
  /// A whole backup as zalctl saves it, of `values` on the device at `path`.
  std::string Saved(const std::string& path, const State& values,
                    std::optional<std::uint8_t> firmware,
                    const std::string& taken = zal::TimeStampNow()) {
    zal::BackupHeader h;
    h.maker = "zalctl";
    h.taken = taken;
    h.port = h.device = path;
    h.identity = Identity(path);
    h.firmware = firmware;
    const zal::SavedBackup saved = store.Save(h, ValuesOf(values));
    EXPECT_EQ(zal::test::Words(saved.problem), "");
    return saved.path;
  }
  static bool HasRawControl(const std::string& text) {
    return std::ranges::any_of(
        text, [](unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7F; });
  }
};

// Whatever a port's name holds, the backup reads back whole, the listing and undo's
// headline show the name escaped, and undo puts the value back.
TEST_F(BackupTrust, HostilePortNamesCannotBreakTheBackup) {
  Sim sim;
  sim.Start();
  const std::string names[] = {
      "n/nl\n[ZAL]\nShutdownDelay=1",
      "tab\tctl\x01"
      "esc\x1b[2J",
      "quote\"back\\slash",
      "[ZAL]",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(zal::ControlsEscaped(name));
    const fs::path link = places / name;
    fs::create_directories(link.parent_path());
    fs::create_symlink(sim.path(), link);
    const CliResult set = Run({"set", "BeepTime=33333", "-p", link.string()});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(sim.state().at("BeepTime"), "33333");
    const zal::Result<zal::StoredBackup> newestFound = store.Newest(Identity(sim.path()));
    ASSERT_TRUE(newestFound.ok()) << newestFound.error().words;
    const zal::StoredBackup& newest = newestFound.value();
    EXPECT_EQ(zal::test::Words(newest.problem), "");
    EXPECT_EQ(newest.header.port, link.string());
    auto parsed = zal::ParseBackup(newest.text, newest.path);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().values.values[8], 10000u) << "the value before";

    const CliResult listing = Run({"backups"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_FALSE(HasRawControl(listing.out)) << listing.out;
    EXPECT_NE(listing.out.find("  port " + zal::ControlsEscaped(link.string()) + "\n"),
              std::string::npos)
        << listing.out;

    const CliResult undo = Run({"undo", "-p", link.string()});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_FALSE(HasRawControl(Lines(undo.out).front())) << undo.out;
    EXPECT_TRUE(undo.out.starts_with("undo: putting back " + newest.path + " (port " +
                                     zal::ControlsEscaped(link.string()) + ", taken "))
        << undo.out;
    EXPECT_EQ(sim.state().at("BeepTime"), "10000");
  }
}

// "./tty" in two folders are two devices: the backup of one is never written to the other
// unless forced, and a plain undo in the other folder finds none.
TEST_F(BackupTrust, RelativePortNamesInTwoFoldersDoNotCrossDevices) {
  Sim first, second;
  first.Start();
  second.Start();
  const fs::path a = places / "a", b = places / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  fs::create_symlink(first.path(), a / "tty");
  fs::create_symlink(second.path(), b / "tty");

  ASSERT_EQ(RunIn(a, {"-p", "./tty", "set", "BeepTime=33333"}).status, 0);
  const zal::Result<zal::StoredBackup> backupFound = store.Newest(Identity(first.path()));
  ASSERT_TRUE(backupFound.ok()) << backupFound.error().words;
  const zal::StoredBackup& backup = backupFound.value();
  EXPECT_EQ(backup.header.device, (a / "tty").string())
      << "the path as it was meant, not as it was typed";

  const CliResult none = RunIn(b, {"-p", "./tty", "undo"});
  EXPECT_EQ(none.status, 2) << none.err;
  EXPECT_NE(none.err.find("there is no backup of ./tty in "), std::string::npos) << none.err;
  const CliResult other = RunIn(b, {"-p", "./tty", "undo", backup.path});
  EXPECT_EQ(other.status, 2) << other.err;
  EXPECT_NE(other.err.find(" is a backup of " + Identity(first.path()) + ", and ./tty is " +
                           Identity(second.path()) + ", another device; nothing was sent"),
            std::string::npos)
      << other.err;
  EXPECT_TRUE(second.Received(0).empty());

  const CliResult forced = RunIn(b, {"-p", "./tty", "undo", backup.path, "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(RunIn(a, {"-p", "./tty", "undo"}).status, 0);
  EXPECT_EQ(first.state().at("BeepTime"), "10000");
}

// A revision that cannot be read (its answer's checksum is wrong) is recorded as unknown,
// and refuses an undo, from either side, unless --force.
TEST_F(BackupTrust, AFirmwareRevisionThatCannotBeReadRefusesTheUndo) {
  Sim unreadable({"--firmware", "7", "--fault", "bad-checksum:1"});
  unreadable.State({{"BootTime", "240000"}});
  unreadable.Start();
  // The set goes ahead (its failed exchange makes its status 1).
  const CliResult set = Run({"set", "BeepTime=33333", "-p", unreadable.path()});
  ASSERT_EQ(unreadable.state().at("BeepTime"), "33333") << set.err;
  const zal::Result<zal::StoredBackup> takenFound = store.Newest(Identity(unreadable.path()));
  ASSERT_TRUE(takenFound.ok()) << takenFound.error().words;
  const zal::StoredBackup& taken = takenFound.value();
  EXPECT_TRUE(taken.header.firmwareUnknown) << taken.text;
  EXPECT_EQ(taken.text.find("FirmwareRev"), std::string::npos) << taken.text;

  const CliResult refused = Run({"undo", "-p", unreadable.path()});
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(
      refused.err.find("records that the firmware revision could not be read when it was taken"),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(unreadable.state().at("BeepTime"), "33333");

  // A backup of revision 9, and a device whose revision is not known.
  const std::string nine = Saved(unreadable.path(), {{"BeepTime", "5000"}, {"Aux", "2"}}, 9);
  const CliResult blind = Run({"undo", nine, "-p", unreadable.path()});
  EXPECT_EQ(blind.status, 1) << blind.err;
  EXPECT_NE(blind.err.find(
                "the device's firmware revision could not be read, so it cannot be held "
                "to the backup's (revision 9); nothing was written (--force writes it anyway)"),
            std::string::npos)
      << blind.err;
  EXPECT_EQ(unreadable.state().at("BeepTime"), "33333");
  EXPECT_EQ(unreadable.state().at("Aux"), "1");

  const CliResult forced = Run({"undo", nine, "--force", "-p", unreadable.path()});
  EXPECT_EQ(unreadable.state().at("BeepTime"), "5000") << forced.err;
}

// A backup cut short, given or found as the newest, sends nothing; `backups` marks it.
TEST_F(BackupTrust, ABackupCutShortIsRefusedAndMarked) {
  Sim sim({"--firmware", "7"});
  sim.State({{"BeepTime", "10000"}});
  sim.Start();
  const std::string whole = Saved(sim.path(), {{"BeepTime", "5000"}}, 7);
  const std::vector<std::string> lines = Lines(zal::test::ReadFile(whole));
  std::string firstNine;
  for (std::size_t i = 0; i < 9; ++i) firstNine += lines[i] + "\n";
  ASSERT_NE(firstNine.find("[ZAL]"), std::string::npos) << firstNine;
  const std::string cut = WriteFile("nine.ini", firstNine);
  const CliResult given = Run({"undo", cut, "-p", sim.path()});
  EXPECT_EQ(given.status, 2) << given.err;
  EXPECT_NE(given.err.find("is incomplete: its end line, which counts its values, is missing"),
            std::string::npos)
      << given.err;

  zal::test::WriteFile(whole, firstNine);
  const CliResult newest = Run({"undo", "-p", sim.path()});
  EXPECT_EQ(newest.status, 2) << newest.err;
  EXPECT_NE(newest.err.find("undo: " + whole + " is incomplete"), std::string::npos) << newest.err;
  EXPECT_TRUE(sim.Received(0).empty());
  EXPECT_EQ(sim.state().at("BeepTime"), "10000");
  const CliResult listing = Run({"backups"});
  EXPECT_NE(listing.out.find(
                whole +
                "  (incomplete: its end line, which counts its values, is missing (cut short?))\n"),
            std::string::npos)
      << listing.out;
}

// Planted in the backup folder: a port folder that is a link to the user's own files, a
// stray rack3.ini, and fifty backups of a clock that ran ahead. None is removed or put
// back, and the backup of the write is kept.
TEST_F(BackupTrust, PlantedFilesAreNeitherRemovedNorPutBack) {
  Sim linked, planted({"--firmware", "7"});
  linked.State({{"BeepTime", "10000"}});
  planted.State({{"BeepTime", "10000"}});
  linked.Start();
  planted.Start();
  const fs::path racks = places / "racks";
  fs::create_directories(racks);
  for (int n = 10; n < 70; ++n)
    zal::test::WriteFile(racks / ("rack" + std::to_string(n) + ".ini"), "[ZAL]\nAux=1\n");
  fs::create_directories(store.directory());
  fs::create_directory_symlink(racks, store.PortFolder(Identity(linked.path())));
  const CliResult refused = Run({"set", "BeepTime=33333", "-p", linked.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(
      refused.err.find("no backup could be saved (" + store.PortFolder(Identity(linked.path())) +
                       " is a symbolic link, which zalctl does not follow there)"),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(linked.state().at("BeepTime"), "10000");
  EXPECT_EQ(std::distance(fs::directory_iterator(racks), fs::directory_iterator()), 60);

  for (int n = 0; n < 50; ++n)
    Saved(planted.path(), {{"BeepTime", std::to_string(1000 + n)}}, 7,
          "2099-01-01T00:00:" + std::to_string(10 + n) + ".000000Z");
  const fs::path rack3 = fs::path(store.PortFolder(Identity(planted.path()))) / "rack3.ini";
  zal::test::WriteFile(rack3, "[ZAL]\nBeepTime=3\n");
  const CliResult set = Run({"--json", "set", "BeepTime=33333", "-p", planted.path()});
  EXPECT_EQ(set.status, 0) << set.err;
  const std::size_t at = set.out.find("\"backupFile\":\"");
  ASSERT_NE(at, std::string::npos) << set.out;
  const std::string backup = set.out.substr(at + 14, set.out.find('"', at + 14) - at - 14);
  EXPECT_TRUE(fs::exists(backup)) << "a write with no backup";
  EXPECT_TRUE(fs::exists(rack3));

  const CliResult undo = Run({"undo", "-p", planted.path()});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_TRUE(undo.out.starts_with("undo: putting back " + backup + " ")) << undo.out;
  EXPECT_EQ(planted.state().at("BeepTime"), "10000");
}

// The undo, cut off by SIGINT: what it prints, and a plain undo, finish the restore; the
// backup it took of the half-restored device is the way back, never taken in their place.
TEST_F(BackupTrust, AfterACutOffUndoTheWayOnFinishesTheRestore) {
  const State before = {{"ShutdownDelay", "90000"}, {"TurnOnSettle", "1500"},
                        {"TurnOffSettle", "12000"}, {"ShortPress", "800"},
                        {"LongPress", "5000"},      {"LowBattSettle", "15000"},
                        {"LowBattLevel", "115"},    {"Aux", "3"},
                        {"BeepTime", "20000"},      {"OnTimeLimit", "1800000"},
                        {"MinOffTime", "7000"},     {"BootTime", "180000"}};
  // A think time long enough that the signal comes in the middle of the writes.
  Sim sim({"--firmware", "7", "--turnaround", "100"});
  sim.Start();  // every value its default: all twelve differ from the backup
  const std::string original = Saved(sim.path(), before, 7);

  CliSettings interrupted;
  interrupted.whileRunning = [&](int pid) {
    sim.process().waitForLogLines(15 + 2 + 4, std::chrono::seconds(30));
    ::kill(pid, SIGINT);
  };
  const CliResult cut = Run({"undo", "-p", sim.path()}, interrupted);
  ASSERT_EQ(cut.status, 130) << cut.err;
  EXPECT_NE(sim.state().at("ShutdownDelay"), "120000") << "nothing was restored";
  EXPECT_EQ(sim.state().at("BootTime"), "240000") << "the undo went through to its end";
  const std::vector<zal::StoredBackup> kept = store.List().front().backups;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].header.beforeUndoOf, original);
  EXPECT_NE(cut.err.find(": to finish putting back " + original + ": zalctl -p " + sim.path() +
                         " undo " + original + "\n"),
            std::string::npos)
      << cut.err;
  EXPECT_NE(cut.err.find(": to put back the values it held before the undo: zalctl -p " +
                         sim.path() + " undo " + kept[0].path + "\n"),
            std::string::npos)
      << cut.err;

  ASSERT_TRUE(store.Newest(Identity(sim.path())).ok());
  EXPECT_EQ(store.Newest(Identity(sim.path())).value().path, original)
      << "a plain undo would put the change back";
  const CliResult finished = Run({"-p", sim.path(), "undo", original});
  EXPECT_EQ(finished.status, 0) << finished.err;
  const State now = sim.state();
  for (const auto& [key, value] : before) EXPECT_EQ(now.at(key), value) << key;
}

// A home that is relative, or none at all, is no place for backups: refused before any
// port is opened, as a relative XDG_STATE_HOME is passed over.
TEST_F(BackupTrust, ARelativeOrMissingHomeIsRefusedForTheBackups) {
  Sim sim;
  sim.Start();
  CliSettings relative;
  relative.env = {{"XDG_STATE_HOME", "state"}, {"HOME", "home/ann"}};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "BeepTime=33333", "-p", sim.path()},
        {"backups"},
        {"undo", "-p", sim.path()}}) {
    const CliResult r = Zalctl(args, relative);
    EXPECT_EQ(r.status, 2) << args.front();
    EXPECT_NE(
        r.err.find("zalctl: HOME=home/ann is not an absolute path, and XDG_STATE_HOME names no "
                   "absolute folder either, so there is no folder for backups"),
        std::string::npos)
        << r.err;
  }
  EXPECT_TRUE(sim.Received(0).empty());
  EXPECT_EQ(Zalctl({"set", "BeepTime=33333", "--no-backup", "-p", sim.path()}, relative).status, 0);

  std::optional<CliSettings> stranger = AsNobody();
  if (!stranger) GTEST_SKIP() << "a user with no passwd entry: needs root and setpriv";
  stranger->runAs = {"setpriv", "--reuid=54321", "--regid=54321", "--clear-groups"};
  stranger->env = {{"XDG_STATE_HOME", ""}, {"HOME", ""}};
  const CliResult homeless = Zalctl({"backups"}, *stranger);
  EXPECT_EQ(homeless.status, 2) << homeless.err;
  EXPECT_NE(homeless.err.find("HOME is not set and the user has no home in the password database"),
            std::string::npos)
      << homeless.err;
}

// The save's failures that leave a backup on disk are told as what they are: a folder that
// could not be flushed stops the write but names the backup; a temporary file that could
// not be removed is named, and goes at the next save.
TEST_F(BackupTrust, AFailedFlushOrUnlinkIsToldTruthfully) {
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace to fail one call";
  Sim sim;
  sim.State({{"BeepTime", "10000"}});
  sim.Start();
  const auto failing = [](const char* injection) {
    CliSettings s;
    s.runAs = {"strace", "-f", "-o", "/dev/null", "-e", injection};
    // In the sanitizer build: LeakSanitizer cannot run under ptrace and would end the run
    // with a fatal error of its own.
    const char* asan = std::getenv("ASAN_OPTIONS");
    s.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    return s;
  };
  // The second fsync is the folder's, after the file's.
  const CliResult flush =
      Run({"set", "BeepTime=33333", "-p", sim.path()}, failing("inject=fsync:error=EIO:when=2"));
  if (flush.err.find("strace:") != std::string::npos && flush.status != 1)
    GTEST_SKIP() << "strace may not trace here: " << flush.err;
  EXPECT_EQ(flush.status, 1) << flush.err;
  const std::string folder = store.PortFolder(Identity(sim.path()));
  EXPECT_NE(flush.err.find("the backup " + folder + "/"), std::string::npos) << flush.err;
  EXPECT_NE(
      flush.err.find(" is saved, but cannot flush " + folder +
                     ": Input/output error, so it may not survive a crash; nothing was written"),
      std::string::npos)
      << flush.err;
  EXPECT_EQ(flush.err.find("no backup could be saved"), std::string::npos) << flush.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "10000");

  const CliResult unlink =
      Run({"set", "BeepTime=33333", "-p", sim.path()}, failing("inject=unlinkat:error=EIO:when=1"));
  EXPECT_EQ(unlink.status, 0) << unlink.err;
  EXPECT_NE(unlink.out.find("  note: backup: its temporary file " + folder + "/."),
            std::string::npos)
      << unlink.out;
  std::size_t temporary = 0;
  for (const auto& e : fs::directory_iterator(folder))
    temporary += e.path().filename().string().starts_with(".");
  EXPECT_EQ(temporary, 1u);
  EXPECT_EQ(Run({"set", "BeepTime=44444", "-p", sim.path()}).status, 0);
  temporary = 0;
  for (const auto& e : fs::directory_iterator(folder))
    temporary += e.path().filename().string().starts_with(".");
  EXPECT_EQ(temporary, 0u) << "the temporary file stayed";
}

}  // namespace
}  // namespace zalctl::test
