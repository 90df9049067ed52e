// Backups before a write, a write cut off on the line, and undo putting the device back:
// zalctl against zalsim, with zalsim's state file as the device's memory.
#include <filesystem>

#include "config/backups/backup_store.h"
#include "cli_fixture.h"
#include "support/error_words.h"

namespace zalctl::test {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::string>;

// The device before every case: no value its default, so that a value put back is told
// from one never written.
const State kBefore = {
    {"ShutdownDelay", "90000"}, {"TurnOnSettle", "1500"},
    {"TurnOffSettle", "12000"}, {"ShortPress", "800"},
    {"LongPress", "5000"},      {"LowBattSettle", "15000"},
    {"LowBattLevel", "115"},    {"Aux", "3"},
    {"BeepTime", "20000"},      {"OnTimeLimit", "1800000"},
    {"MinOffTime", "7000"},     {"BootTime", "180000"},
};
// The file written: every value changed.
const State kWritten = {
    {"ShutdownDelay", "60000"}, {"TurnOnSettle", "500"},
    {"TurnOffSettle", "2000"},  {"ShortPress", "250"},
    {"LongPress", "3000"},      {"LowBattSettle", "20000"},
    {"LowBattLevel", "72"},     {"Aux", "1"},
    {"BeepTime", "30000"},      {"OnTimeLimit", "1200000"},
    {"MinOffTime", "8000"},     {"BootTime", "300000"},
};
constexpr const char* kFirmware = "9";

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const auto& p : zal::Parameters()) keys.emplace_back(p.key);
  return keys;
}

std::string FileOf(const State& s) {
  std::string text = "[ZAL]\n";
  for (const auto& [k, v] : s) text += k + "=" + v + "\n";
  return text;
}

State Parameters(State s) {
  s.erase("FirmwareRev");
  return s;
}

std::string Joined(const std::vector<std::string>& names, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < names.size(); ++i)
    s += (s.empty() ? "" : ", ") + names[i];
  return s;
}

class Backups : public CliTest {
 protected:
  zal::test::TempDir stateHome;
  zal::BackupStore store{(stateHome / "zalconfig" / "backups").string()};

  CliResult Run(const std::vector<std::string>& args, CliSettings settings = {}) {
    settings.env["XDG_STATE_HOME"] = stateHome.path().string();
    return Zalctl(args, std::move(settings));
  }
  /// The identity by which the backups of the device at `path` are filed.
  static std::string Identity(const std::string& path) { return fs::canonical(path).string(); }
  /// A whole backup of `values` from `sim`, as zalctl would have saved it, in the store.
  std::string SaveBackup(Sim& sim, const State& values, std::optional<std::uint8_t> firmware,
                         std::size_t shortBootTime = 0) {
    zal::BackupHeader h;
    h.maker = "zalctl";
    h.taken = zal::TimeStampNow();
    h.port = h.device = sim.path();
    h.identity = Identity(sim.path());
    h.firmware = firmware;
    if (shortBootTime) h.shortReads[11] = zal::ShortRead{shortBootTime};
    zal::ParameterValues v{};
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      v[i] =
          static_cast<std::uint32_t>(std::stoul(values.at(std::string(zal::Parameters()[i].key))));
    const zal::SavedBackup saved = store.Save(h, v);
    EXPECT_EQ(zal::test::Words(saved.problem), "");
    return saved.path;
  }
  /// The backups of the device at `path`, newest first.
  std::vector<zal::StoredBackup> BackupsOf(const std::string& path) {
    for (auto& d : store.List())
      if (d.identity == Identity(path)) return d.backups;
    return {};
  }
  /// The device's values in the backup file.
  static State BackupValues(const std::string& path) {
    auto parsed = zal::ParseBackup(zal::test::ReadFile(path), path);
    if (!parsed.ok()) {
      ADD_FAILURE() << path << ": " << parsed.error().words;
      return {};
    }
    State s;
    const auto& values = parsed.value().values.values;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (values[i]) s[std::string(zal::Parameters()[i].key)] = std::to_string(*values[i]);
    return s;
  }
  /// The arguments of the command that the report says restores the backup.
  static std::vector<std::string> RestoreArguments(const std::string& err) {
    const std::string lead = "to put back the values it held before: zalctl ";
    const std::size_t at = err.find(lead);
    if (at == std::string::npos) return {};
    std::istringstream words(err.substr(at + lead.size(), err.find('\n', at) - at - lead.size()));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    return args;
  }
};

struct CutOff {
  const char* name;
  std::vector<std::string> sim;  ///< zalsim's faults
  std::size_t confirmed;         ///< the writes the device confirmed, in transfer order
  std::size_t unconfirmed;       ///< then the writes that went out unanswered
  std::size_t held;              ///< the new values the device holds afterwards
};

void PrintTo(const CutOff& c, std::ostream* os) { *os << c.name; }

class WriteCutOff : public Backups, public ::testing::WithParamInterface<CutOff> {};

// The device goes silent after the k-th write (and two unanswered writes end the write), or
// hangs up in the middle of an answer and is gone. The report names what took, what went
// out unanswered and what was never sent; the command it prints puts the device back.
TEST_P(WriteCutOff, TheReportNamesWhatTookAndItsCommandPutsTheDeviceBack) {
  const CutOff& c = GetParam();
  std::vector<std::string> args = {"--firmware", kFirmware};
  args.insert(args.end(), c.sim.begin(), c.sim.end());
  Sim sim(args);
  sim.State(kBefore);
  sim.Start();
  const std::string link = sim.process().linkPath();
  // Taken now: a device that hangs up is gone from /dev/pts afterwards.
  const std::string identity = Identity(sim.path());

  const CliResult cut = Run({"write", "-", "-p", link}, WithInput(FileOf(kWritten)));
  EXPECT_EQ(cut.status, 1) << cut.err;
  const std::vector<std::string> keys = Keys();
  const std::string confirmed = Joined(keys, 0, c.confirmed);
  const std::string unconfirmed = Joined(keys, c.confirmed, c.confirmed + c.unconfirmed);
  const std::string notSent = Joined(keys, c.confirmed + c.unconfirmed, keys.size());
  // The report on standard output counts them.
  std::string account = "  written and confirmed: " + confirmed + "\n";
  if (!unconfirmed.empty())
    account +=
        "  sent, not confirmed (the device may hold the old or the new value): " + unconfirmed +
        "\n";
  account += "  not written: " + (notSent.empty() ? std::string("none") : notSent) + "\n";
  EXPECT_NE(cut.out.find(account), std::string::npos) << cut.out;

  const zal::Result<zal::StoredBackup> newest = store.Newest(identity);
  ASSERT_TRUE(newest.ok()) << "no backup in " << store.directory() << ": " << newest.error().words;
  const std::string backup = newest.value().path;
  EXPECT_EQ(BackupValues(backup), kBefore);
  const State mixed = Parameters(sim.state());
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(mixed.at(keys[i]), (i < c.held ? kWritten : kBefore).at(keys[i])) << keys[i];

  const std::vector<std::string> restore = RestoreArguments(cut.err);
  ASSERT_EQ(restore, (std::vector<std::string>{"-p", link, "undo", backup})) << cut.err;

  // The device back on the line, as it was left; on another pseudo-terminal, which is
  // another device, so that undo asks for --force.
  const std::string left = zal::test::ReadFile(sim.process().statePath());
  sim.process().stop();
  Sim again({"--link", link});
  again.process().writeStateText(left);
  again.Start();
  std::vector<std::string> forced = restore;
  forced.push_back("--force");
  const CliResult undo = Run(forced);
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_TRUE(undo.out.starts_with("undo: putting back " + backup + " (port " + link + ", taken "))
      << undo.out;
  EXPECT_NE(undo.out.find(", firmware revision 9)\n"), std::string::npos) << undo.out;
  EXPECT_EQ(Parameters(again.state()), kBefore);

  // Undo kept what it overwrote, and that puts the mix back.
  // (The new terminal may have the old one's number, and so its folder.)
  std::vector<std::string> byUndo;
  for (const zal::StoredBackup& b : BackupsOf(again.path()))
    if (b.header.beforeUndoOf == backup) byUndo.push_back(b.path);
  ASSERT_EQ(byUndo.size(), 1u);
  EXPECT_EQ(BackupValues(byUndo[0]), mixed);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteCutOff,
    ::testing::Values(
        CutOff{"silent_after_the_first_write", {"--silent-after-writes", "1"}, 1, 2, 1},
        CutOff{"silent_after_six_writes", {"--silent-after-writes", "6"}, 6, 2, 6},
        // The last write goes out unanswered; the read-back finds nobody.
        CutOff{"silent_after_eleven_writes", {"--silent-after-writes", "11"}, 11, 1, 11},
        // The device takes the third value and hangs up half-way through its answer.
        CutOff{"hung_up_in_the_third_answer",
               {"--fault", "hangup:0x105", "--silent-after-writes", "3"},
               2,
               3,
               3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Backups, AWriteWhoseBackupCannotBeSavedSendsNothing) {
  Sim sim({"--firmware", kFirmware});
  sim.State(kBefore);
  sim.Start();
  // A file where the state folder should be.
  zal::test::WriteFile(stateHome / "zalconfig", "not a folder");
  const std::string folder = store.PortFolder(Identity(sim.path()));

  const CliResult refused = Run({"set", "BeepTime=1s", "-p", sim.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("zalctl: " + sim.path() +
                             ": no backup could be saved (cannot create " + folder + ": "),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("nothing was written, since the write could not be undone "
                             "(--no-backup writes without one)"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(sim.Received(15), kReadSession) << "only the read went out";
  EXPECT_EQ(Parameters(sim.state()), kBefore);

  const CliResult anyway = Run({"set", "BeepTime=1s", "--no-backup", "-p", sim.path()});
  EXPECT_EQ(anyway.status, 0) << anyway.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "1000");
}

TEST_F(Backups, AFullOrReadOnlyStateFolderIsRefusedToo) {
  Sim sim({"--firmware", kFirmware});
  sim.State(kBefore);
  sim.Start();
  // Full: every write of a file fails (SIGXFSZ ignored, so write() says EFBIG).
  CliSettings full;
  full.runAs = {"sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\""};
  const CliResult r = Run({"set", "BeepTime=1s", "-p", sim.path()}, full);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no backup could be saved (cannot write the backup in " +
                       store.PortFolder(Identity(sim.path()))),
            std::string::npos)
      << r.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "20000");

  std::optional<CliSettings> nobody = AsNobody();
  if (!nobody) GTEST_SKIP() << "read-only case: needs root and setpriv to run as nobody";
  fs::permissions(stateHome.path(),
                  fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  // The device is open to nobody too.
  fs::permissions(fs::canonical(sim.path()), fs::perms::all);
  const CliResult ro = Run({"set", "BeepTime=1s", "-p", sim.path()}, *nobody);
  EXPECT_EQ(ro.status, 1) << ro.err;
  // The folder is there from the case before, root's: nobody may not add to it, and does
  // not use a folder of another user's.
  EXPECT_NE(ro.err.find("no backup could be saved (" + store.PortFolder(Identity(sim.path())) +
                        " belongs to another user (uid 0))"),
            std::string::npos)
      << ro.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "20000");
}

TEST_F(Backups, OnlyARealWriteKeepsOneAndBackupsListsThemNewestFirst) {
  Sim one({"--firmware", kFirmware}), two;
  one.State(kBefore);
  one.Start();
  two.Start();
  EXPECT_EQ(Run({"--dry-run", "set", "BeepTime=1s", "-p", one.path()}).status, 0);
  EXPECT_EQ(Run({"set", "BeepTime=20000", "-p", one.path()}).status, 0) << "the value it has";
  EXPECT_TRUE(store.List().empty()) << "a dry run or a write of nothing keeps a backup";

  EXPECT_EQ(Run({"set", "BeepTime=1s", "-p", one.path()}).status, 0);
  EXPECT_EQ(Run({"set", "BeepTime=2s", "-p", one.path()}).status, 0);
  const CliResult w = Run({"set", "Aux=2", "-p", two.path()});
  EXPECT_EQ(w.status, 0);
  const zal::Result<zal::StoredBackup> newestFound = store.Newest(Identity(two.path()));
  ASSERT_TRUE(newestFound.ok()) << newestFound.error().words;
  const zal::StoredBackup& newest = newestFound.value();
  EXPECT_NE(w.out.find("  backup of the values before: " + newest.path + "\n"), std::string::npos)
      << w.out;

  const std::vector<zal::StoredBackup> ofOne = BackupsOf(one.path());
  ASSERT_EQ(ofOne.size(), 2u);
  EXPECT_EQ(BackupValues(ofOne[0].path).at("BeepTime"), "1000") << "newest first";
  EXPECT_EQ(BackupValues(ofOne[1].path).at("BeepTime"), "20000");

  const CliResult text = Run({"backups"});
  EXPECT_EQ(text.status, 0);
  EXPECT_TRUE(text.out.starts_with("backups in " + store.directory() + ", newest first:\n"))
      << text.out;
  const std::string section = "\n" + Identity(one.path()) + "\n  " + ofOne[0].header.taken +
                              "  firmware 9  " + ofOne[0].path + "\n  " + ofOne[1].header.taken +
                              "  firmware 9  " + ofOne[1].path + "\n";
  EXPECT_NE(text.out.find(section), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n" + Identity(two.path()) + "\n  "), std::string::npos) << text.out;

  const CliResult json = Run({"--json", "backups"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(
      json.out.find("{\"port\":\"" + one.path() + "\",\"identity\":\"" + Identity(one.path()) +
                    "\",\"problem\":null,\"backups\":[{\"file\":\"" + ofOne[0].path +
                    "\",\"taken\":\"" + ofOne[0].header.taken + "\",\"sequence\":2,\"device\":\"" +
                    one.path() + "\",\"stableName\":null,\"identity\":\"" + Identity(one.path()) +
                    "\",\"firmware\":9,\"beforeUndoOf\":null,\"shortAnswers\":[],"
                    "\"problem\":null},{\"file\":\"" +
                    ofOne[1].path),
      std::string::npos)
      << json.out;
}

TEST_F(Backups, UndoRefusesAnotherFirmwareRevisionUnlessForced) {
  Sim sim({"--firmware", kFirmware});
  sim.State(kBefore);
  sim.Start();
  State old = kBefore;
  old["BeepTime"] = "1000";
  const std::string file = SaveBackup(sim, old, 7);
  const CliResult refused = Run({"undo", file, "-p", sim.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the backup is of firmware revision 7, the device reports 9"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(sim.Received(15), kReadSession) << "only the read went out";
  EXPECT_EQ(BackupsOf(sim.path()).size(), 1u) << "a backup of a write that never was";

  const CliResult forced = Run({"undo", file, "--force", "-p", sim.path()});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "1000");
}

TEST_F(Backups, UndoLeavesAValueReadShortAloneUnlessItIsNamed) {
  Sim sim({"--firmware", kFirmware});
  State now = kBefore;
  now["BeepTime"] = "1000";
  now["BootTime"] = "123000";
  sim.State(now);
  sim.Start();
  // What a backup says of a BootTime read from two of its four bytes.
  State backedUp = now;
  backedUp["BeepTime"] = "20000";
  backedUp["BootTime"] = "57464";
  const std::string file = SaveBackup(sim, backedUp, 9, 2);
  const CliResult undo = Run({"undo", file, "-p", sim.path()});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(undo.out.find("note: BootTime: the backup read it from an answer of 2 of its 4 bytes"),
            std::string::npos)
      << undo.out;
  EXPECT_EQ(sim.state().at("BeepTime"), "20000");
  EXPECT_EQ(sim.state().at("BootTime"), "123000");

  EXPECT_EQ(Run({"undo", file, "BootTime", "-p", sim.path()}).status, 0);
  EXPECT_EQ(sim.state().at("BootTime"), "57464");
}

TEST_F(Backups, UndoWithoutABackupOfThePortSendsNothing) {
  Sim sim;
  sim.Start();
  const CliResult r = Run({"undo", "-p", sim.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "zalctl: there is no backup of " + sim.path() + " in " + store.directory() +
                " (zalctl backups lists the backups there are; undo FILE puts back another)\n");
  EXPECT_TRUE(sim.Received(0).empty());
}

}  // namespace
// Set and write send only what the program accepts; undo puts back what the device held,
// in range or not, since that is the way back.
TEST_F(Backups, UndoPutsBackAValueOutsideTheRangeThatSetRefuses) {
  Sim sim;
  sim.State({{"ShutdownDelay", "5000"}});
  sim.Start();
  // The device's own 5000 ms is no change, so it is not judged.
  const CliResult beep = Run({"set", "ShutdownDelay=5000", "BeepTime=20s", "-p", sim.path()});
  EXPECT_EQ(beep.status, 0) << beep.err;
  EXPECT_EQ(sim.state().at("BeepTime"), "20000");

  const CliResult refused = Run({"set", "ShutdownDelay=60", "-p", sim.path()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(
      refused.err.find("ShutdownDelay=60 is 60 ms (a bare number is in milliseconds); the delay "
                       "must be 10 s to 6000 s: did you mean 60s?"),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(sim.state().at("ShutdownDelay"), "5000");

  const CliResult changed = Run({"set", "ShutdownDelay=60s", "-p", sim.path()});
  ASSERT_EQ(changed.status, 0) << changed.err;
  const CliResult undo = Run({"undo", "-p", sim.path()});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(sim.state().at("ShutdownDelay"), "5000");
}

}  // namespace zalctl::test
