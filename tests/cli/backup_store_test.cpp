// Backups on disk: their text, their folders, their number, and a save that fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>

#include "backup_store.h"
#include "support/temp_dir.h"
#include "undo_command.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

namespace fs = std::filesystem;
using Values = std::array<std::uint32_t, zal::kParameterCount>;

constexpr Values kValues = {90000, 1234, 10000, 1000, 4000, 10000, 65, 3, 10000, 4294967295u, 5000, 57464};
constexpr std::size_t kBootTime = 11;

BackupHeader Header() {
  BackupHeader h;
  h.taken = "2026-12-17T14:50:03.123456Z";
  h.port = "COM3";
  h.device = "/dev/ttyUSB0";
  h.stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0";
  h.firmware = 9;
  h.shortReads[kBootTime] = ShortRead{2};
  return h;
}

TEST(BackupText, SaysWhereAndWhenAndIsReadBackWithItsValuesAndShortMarks) {
  const std::string text = FormatBackup(Header(), kValues);
  EXPECT_NE(text.find("; Port: COM3\n; Device: /dev/ttyUSB0\n; Stable name: /dev/serial/by-id/"),
            std::string::npos) << text;
  EXPECT_NE(text.find("; Short answer: BootTime (2 of 4 bytes); undo writes it only when named\n[ZAL]\n"
                      "FirmwareRev=9\nShutdownDelay=90000\n"),
            std::string::npos) << text;

  auto parsed = ParseBackup(text, "b.ini");
  ASSERT_TRUE(std::holds_alternative<Backup>(parsed));
  const Backup& b = std::get<Backup>(parsed);
  EXPECT_EQ(b.header.taken, "2026-12-17T14:50:03.123456Z");
  EXPECT_EQ(b.header.port, "COM3");
  EXPECT_EQ(b.header.device, "/dev/ttyUSB0");
  EXPECT_EQ(b.header.stableName, Header().stableName);
  EXPECT_EQ(b.header.firmware, 9);
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    EXPECT_EQ(b.values.values[i], kValues[i]) << zal::Parameters()[i].key;
    EXPECT_EQ(b.header.shortReads[i].has_value(), i == kBootTime) << zal::Parameters()[i].key;
  }
  EXPECT_EQ(b.header.shortReads[kBootTime]->length, 2u);
}

TEST(BackupText, APlainConfigurationFileIsABackupWithoutAHeader) {
  auto parsed = ParseBackup("; mine\n[ZAL]\nBeepTime=5000\n", "mine.ini");
  ASSERT_TRUE(std::holds_alternative<Backup>(parsed));
  const Backup& b = std::get<Backup>(parsed);
  EXPECT_EQ(b.header.port, "");
  EXPECT_FALSE(b.header.firmware) << "no firmware to hold a device to";
  EXPECT_EQ(b.values.values[8], 5000u);
  // A comment after the section is not the header's, whatever it says.
  auto later = ParseBackup("[ZAL]\n; Short answer: BeepTime (0 of 4 bytes)\nBeepTime=0\n", "x");
  ASSERT_TRUE(std::holds_alternative<Backup>(later));
  EXPECT_FALSE(std::get<Backup>(later).header.shortReads[8]);
  EXPECT_TRUE(std::holds_alternative<zal::TextError>(ParseBackup("[ZAL]\nBeepTime=x\n", "x")));
}

TEST(UndoPlan, LeavesOutValuesReadShortUnlessNamed) {
  const std::string text = FormatBackup(Header(), kValues);
  auto plan = PlanUndo("b.ini", text, {});
  ASSERT_TRUE(std::holds_alternative<UndoPlan>(plan));
  const UndoPlan& p = std::get<UndoPlan>(plan);
  EXPECT_FALSE(p.values.values[kBootTime]);
  EXPECT_EQ(p.values.values[0], 90000u);
  ASSERT_EQ(p.notes.size(), 1u);
  EXPECT_NE(p.notes[0].find("BootTime: the backup read it from an answer of 2 of its 4 bytes"),
            std::string::npos) << p.notes[0];

  auto named = PlanUndo("b.ini", text, {"boottime"});
  ASSERT_TRUE(std::holds_alternative<UndoPlan>(named));
  EXPECT_EQ(std::get<UndoPlan>(named).values.values[kBootTime], 57464u);
  EXPECT_TRUE(std::get<UndoPlan>(named).notes.empty());

  auto whole = PlanUndo("b.ini", text, {"Aux"});
  ASSERT_TRUE(std::holds_alternative<InputError>(whole)) << "Aux was read whole";
}

class Store : public ::testing::Test {
 protected:
  zal::test::TempDir dir;
  BackupStore store{(dir / "backups").string()};

  static std::string Taken(int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "2026-12-17T10:%02d:%02d.000000Z", n / 60, n % 60);
    return buf;
  }
  std::string Save(const std::string& port, int n) {
    auto saved = store.Save(port, Taken(n), "; backup " + std::to_string(n) + "\n[ZAL]\nAux=1\n");
    if (saved.index() == 1) ADD_FAILURE() << std::get<1>(saved);
    return saved.index() == 0 ? std::get<0>(saved) : "";
  }
  std::vector<std::string> Names(const std::string& port) {
    std::vector<std::string> names;
    for (const auto& p : store.List())
      if (p.port == port)
        for (const auto& b : p.backups) names.push_back(fs::path(b.path).filename().string());
    return names;
  }
};

TEST_F(Store, EveryPortHasAFolderOfItsOwnAndListsNewestFirst) {
  const std::vector<std::string> ports = {"COM3", "/dev/ttyUSB0", "/dev/tty_USB0", "/dev/tty%5FUSB0",
                                          "/dev/serial/by-id/usb-FTDI_A1-if00-port0", "COM3 "};
  std::set<std::string> folders;
  for (const std::string& p : ports) folders.insert(store.PortFolder(p));
  EXPECT_EQ(folders.size(), ports.size()) << "two ports share a folder";

  for (std::size_t i = 0; i < ports.size(); ++i) Save(ports[i], static_cast<int>(i));
  Save("COM3", 100);
  const auto listed = store.List();
  std::set<std::string> listedPorts;
  for (const auto& p : listed) listedPorts.insert(p.port);
  EXPECT_EQ(listedPorts, std::set<std::string>(ports.begin(), ports.end()));
  EXPECT_EQ(Names("COM3"), (std::vector<std::string>{"20261217T100140.000000Z.ini",
                                                     "20261217T100000.000000Z.ini"}));
  EXPECT_EQ(store.Newest("COM3"), store.PortFolder("COM3") + "/20261217T100140.000000Z.ini");
  EXPECT_FALSE(store.Newest("COM4"));
}

// A full disk, as the file-size limit makes one: a write fails with EFBIG.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(Store, TheOldestGoesOnlyOnceTheNewestIsOnDisk) {
  for (int n = 0; n < static_cast<int>(kBackupsPerPort); ++n) Save("COM1", n);
  ASSERT_EQ(Names("COM1").size(), kBackupsPerPort);
  {
    FileSizeLimit full;
    auto saved = store.Save("COM1", Taken(kBackupsPerPort), "; big enough\n[ZAL]\nAux=1\n");
    ASSERT_EQ(saved.index(), 1u) << "saved on a full disk";
    EXPECT_NE(std::get<1>(saved).find("cannot write the backup in " + store.PortFolder("COM1")),
              std::string::npos) << std::get<1>(saved);
  }
  std::vector<std::string> names = Names("COM1");
  EXPECT_EQ(names.size(), kBackupsPerPort) << "a failed save removed one";
  EXPECT_EQ(names.back(), "20261217T100000.000000Z.ini");
  for (const auto& entry : fs::directory_iterator(store.PortFolder("COM1")))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind " << entry.path();

  Save("COM1", kBackupsPerPort);
  names = Names("COM1");
  EXPECT_EQ(names.size(), kBackupsPerPort);
  EXPECT_EQ(names.front(), "20261217T100050.000000Z.ini");
  EXPECT_EQ(names.back(), "20261217T100001.000000Z.ini") << "the oldest stays";
}

TEST_F(Store, AFolderThatCannotBeMadeIsNamedInTheMessage) {
  zal::test::WriteFile(dir / "backups", "a file where the folder should be");
  auto saved = store.Save("COM1", Taken(1), "[ZAL]\nAux=1\n");
  ASSERT_EQ(saved.index(), 1u);
  EXPECT_NE(std::get<1>(saved).find("cannot create " + store.PortFolder("COM1")), std::string::npos)
      << std::get<1>(saved);
}

TEST_F(Store, ANameAlreadyTakenIsNeverOverwritten) {
  const std::string taken = "2026-12-17T14:50:03.123456Z";
  const std::string text = FormatBackup(Header(), kValues);
  // The name a backup taken then gets, as the store makes it: its save in another folder.
  const zal::test::TempDir elsewhere;
  const auto first = BackupStore((elsewhere / "backups").string()).Save("COM3", taken, text);
  ASSERT_EQ(first.index(), 0u) << std::get<1>(first);
  const fs::path name = fs::path(std::get<0>(first)).filename();
  ASSERT_EQ(name, "20261217T145003.123456Z.ini") << "named after the time, sorting as it does";

  // A file of the user's with that very name, bytes that no backup holds among them.
  const fs::path folder = store.PortFolder("COM3");
  fs::create_directories(folder);
  static constexpr char kPlanted[] = "; mine\n[ZAL]\nBeepTime=1\n\0\xff no newline";
  const std::string planted(kPlanted, sizeof kPlanted - 1);
  zal::test::WriteFile(folder / name, planted);

  const auto saved = store.Save("COM3", taken, text);
  EXPECT_EQ(zal::test::ReadFile(folder / name), planted) << "overwritten by the backup";
  if (saved.index() == 0) {
    EXPECT_NE(fs::path(std::get<0>(saved)).filename(), name);
    EXPECT_EQ(zal::test::ReadFile(std::get<0>(saved)), text);
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind " << entry.path();
}

TEST(RestoreCommand, QuotesWhatAShellWouldSplitOrExpand) {
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/root/.local/state/zalconfig/backups/port-%2Fdev%2Fpts%2F3/20261217T145003.123456Z.ini",
       "/root/.local/state/zalconfig/backups/port-%2Fdev%2Fpts%2F3/20261217T145003.123456Z.ini"},
      {"/home/a b/x.ini", "'/home/a b/x.ini'"},
      {"$HOME/x", "'$HOME/x'"},
      {"it's", "'it'\\''s'"},
      {"", "''"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellWord(word), quoted);
}

}  // namespace
}  // namespace zalctl
