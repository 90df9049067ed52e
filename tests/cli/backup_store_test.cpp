// Backups on disk: their text, what undo holds them to, their folders, which files count
// as backups, their order and number, and a save that fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>

#include "config/backups/backup_store.h"
#include "config/config_text.h"
#include "platform/system/text.h"
#include "support/error_words.h"
#include "support/temp_dir.h"
#include "undo_command.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

namespace fs = std::filesystem;
using Values = std::array<std::uint32_t, zal::kParameterCount>;

// One value per parameter, in order: index 0 is ShutdownDelay, 7 is Aux, 8 is BeepTime and 11 is
// BootTime. The largest uint32 at index 9 checks that the whole range survives formatting.
constexpr Values kValues = {90000, 1234, 10000, 1000,        4000, 10000,
                            65,    3,    10000, 4294967295u, 5000, 57464};
// The index of BootTime, the one parameter that Header marks as read from a short answer.
constexpr std::size_t kBootTime = 11;
// Used as both stableName and identity, so that the header matches the identity that the
// UndoChecks below report for COM3.
const std::string kIdentity = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0";

// A full header with firmware 9 and BootTime read from 2 bytes; the tests copy it and change
// single fields.
zal::BackupHeader Header() {
  zal::BackupHeader h;
  h.maker = "zalctl";
  h.taken = "2026-12-17T14:50:03.123456Z";
  h.sequence = 7;
  h.port = "COM3";
  h.device = "/dev/ttyUSB0";
  h.stableName = kIdentity;
  h.identity = kIdentity;
  h.firmware = 9;
  h.shortReads[kBootTime] = zal::ShortRead{2};
  return h;
}

// On a parse failure it records the error words and the text, and returns an empty Backup so that
// the test goes on and its later checks fail visibly.
zal::Backup Parsed(const std::string& text) {
  auto parsed = zal::ParseBackup(text, "b.ini");
  if (!parsed.ok()) {
    ADD_FAILURE() << parsed.error().words << "\n" << text;
    return {};
  }
  return parsed.value();
}

TEST(BackupText, SaysWhoWhereAndWhenAndIsReadBackWholeWithItsValuesAndShortMarks) {
  // The header is comment lines only, so the same file still reads as a plain configuration.
  const std::string text = zal::FormatBackup(Header(), kValues);
  EXPECT_TRUE(
      text.starts_with("; zalctl backup: the device's configuration before a write\n"
                       "; Taken: 2026-12-17T14:50:03.123456Z\n; Sequence: 7\n"
                       "; Port: \"COM3\"\n; Device: \"/dev/ttyUSB0\"\n"))
      << text;
  // The short-read mark sits just above [ZAL], and the firmware revision is the section's first
  // key, ahead of the twelve values.
  EXPECT_NE(
      text.find("; Short answer: BootTime (2 of 4 bytes); undo writes it only when named\n[ZAL]\n"
                "FirmwareRev=9\nShutdownDelay=90000\n"),
      std::string::npos)
      << text;
  // The end line, which counts the values, is what the parser needs to call the backup complete.
  EXPECT_TRUE(text.ends_with("BootTime=57464\n; End of backup: 12 values\n")) << text;

  const zal::Backup b = Parsed(text);
  EXPECT_EQ(b.header.maker, "zalctl");
  EXPECT_EQ(b.header.taken, "2026-12-17T14:50:03.123456Z");
  EXPECT_EQ(b.header.sequence, 7u);
  EXPECT_EQ(b.header.port, "COM3");
  EXPECT_EQ(b.header.device, "/dev/ttyUSB0");
  EXPECT_EQ(b.header.stableName, kIdentity);
  EXPECT_EQ(b.header.identity, kIdentity);
  EXPECT_EQ(b.header.firmware, 9);
  EXPECT_TRUE(b.header.complete);
  // Each value comes back, and only BootTime carries a short-read mark.
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    EXPECT_EQ(b.values.values[i], kValues[i]) << zal::Parameters()[i].key;
    EXPECT_EQ(b.header.shortReads[i].has_value(), i == kBootTime) << zal::Parameters()[i].key;
  }
  EXPECT_EQ(b.header.shortReads[kBootTime]->length, 2u);
  // A read-back that equals the written text byte for byte, with the same header and values, gives
  // CheckReadBack no words.
  EXPECT_EQ(zal::test::Words(zal::CheckReadBack(text, text, Header(), kValues)), "");
}

TEST(BackupText, APlainConfigurationFileIsABackupOfNobodyKnownAndNeverWhole) {
  const zal::Backup b = Parsed("; mine\n[ZAL]\nBeepTime=5000\n");
  EXPECT_EQ(b.header.maker, "") << "no maker named on the first line";
  EXPECT_EQ(b.header.port, "");
  EXPECT_FALSE(b.header.firmware) << "no firmware to hold a device to";
  EXPECT_FALSE(b.header.complete);
  // Index 8 is BeepTime; the other values are not in the file.
  EXPECT_EQ(b.values.values[8], 5000u);
  // A comment after the section is not the header's, whatever it says.
  const zal::Backup later = Parsed("[ZAL]\n; Short answer: BeepTime (0 of 4 bytes)\nBeepTime=0\n");
  EXPECT_FALSE(later.header.shortReads[8]);
  // A value that is not a number fails the whole parse, not just that key.
  EXPECT_FALSE(zal::ParseBackup("[ZAL]\nBeepTime=x\n", "x").ok());
}

// Whatever a name holds, it stays inside its comment line: the section has the twelve
// values and nothing else, and the name reads back as it was.
TEST(BackupText, HostileNamesStayInTheirCommentLines) {
  // Each name tries to leave its comment line: LF or CR followed by a section, control and escape
  // bytes, quotes and backslashes that the quoting must itself escape, a bare section header, and
  // non-ASCII UTF-8 that includes a line separator.
  const std::string names[] = {
      "n/nl\n[ZAL]\nShutdownDelay=1",
      "cr\r[ZAL]\rShutdownDelay=1",
      std::string("ctl\x01\x1b[2J\x7f", 9),
      "quote\" and back\\slash\\n and \\x41",
      "[ZAL]",
      "\"",
      "trailing backslash\\",
      "caf\xc3\xa9 \xe2\x80\xa8 line separator",
  };
  for (const std::string& name : names) {
    zal::BackupHeader h = Header();
    // The same name goes into every free-text field that the header writes.
    h.port = h.device = h.identity = h.beforeUndoOf = name;
    const std::string text = zal::FormatBackup(h, kValues);
    // The header is everything before the first "\n[ZAL]\n"; searching from section + 2 skips that
    // section's own bracket, so any later match is a second section.
    const std::size_t section = text.find("\n[ZAL]\n");
    ASSERT_NE(section, std::string::npos) << text;
    EXPECT_EQ(text.find("[ZAL]", section + 2), std::string::npos) << "a second section:\n" << text;
    // No CR, and no control byte other than the line feeds, may reach the header.
    for (const char c : text.substr(0, section))
      EXPECT_FALSE(c == '\r' || (static_cast<unsigned char>(c) < 0x20 && c != '\n')) << text;
    // The loop visits the start of each header line, first 0 and then just past each newline,
    // until it reaches the section; every such line must begin with ';'.
    for (std::size_t at = 0; at < section; at = text.find('\n', at) + 1)
      EXPECT_EQ(text[at], ';') << "a header line that is no comment in\n" << text;
    const zal::Backup b = Parsed(text);
    EXPECT_EQ(b.header.port, name);
    EXPECT_EQ(b.header.device, name);
    EXPECT_EQ(b.header.identity, name);
    EXPECT_EQ(b.header.beforeUndoOf, name);
    EXPECT_TRUE(b.header.complete);
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      EXPECT_EQ(b.values.values[i], kValues[i]);
    // The quoting must read back to the exact name, so a read-back of the same text finds no
    // difference.
    EXPECT_EQ(zal::test::Words(zal::CheckReadBack(text, text, h, kValues)), "");
  }
}

// A file cut anywhere is not a whole backup: not after its first nine lines, not inside
// its end line, not without a line in the middle.
TEST(BackupText, OnlyTheWholeTextIsComplete) {
  const std::string text = zal::FormatBackup(Header(), kValues);
  // Each prefix, from zero bytes to one short of the whole, either fails to parse or must parse as
  // incomplete.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    auto parsed = zal::ParseBackup(text.substr(0, cut), "b.ini");
    if (parsed.ok())
      EXPECT_FALSE(parsed.value().header.complete) << "cut after " << cut << " bytes:\n"
                                                   << text.substr(0, cut);
  }
  // Removing "Aux=3\n" (6 bytes) leaves the end line in place, so completeness must rest on more
  // than the end line being there.
  const std::size_t aux = text.find("Aux=3\n");
  ASSERT_NE(aux, std::string::npos);
  std::string lineLess = text;
  lineLess.erase(aux, 6);
  EXPECT_FALSE(Parsed(lineLess).header.complete) << "a value missing in the middle";
  // Anything after the end line also makes the backup incomplete.
  EXPECT_FALSE(Parsed(text + "; more\n").header.complete) << "lines after the end";
}

TEST(BackupText, AnUnknownRevisionIsRecordedAndZalctlWriteStillReadsTheFile) {
  zal::BackupHeader h = Header();
  // With no firmware revision, the header says it is unknown and no FirmwareRev key is written.
  h.firmware.reset();
  const std::string text = zal::FormatBackup(h, kValues);
  EXPECT_NE(text.find("\n; Firmware: unknown (it could not be read)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("FirmwareRev"), std::string::npos) << "a revision written that nobody read";
  const zal::Backup b = Parsed(text);
  EXPECT_TRUE(b.header.firmwareUnknown);
  EXPECT_FALSE(b.header.firmware);
  // ParseConfigText still reads the file as a plain configuration, so a write can use it.
  auto file = zal::ParseConfigText(text, "b.ini");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value().values[0], 90000u);
}

TEST(BackupText, WhatIsReadBackMustBeWhatWasWritten) {
  const std::string text = zal::FormatBackup(Header(), kValues);
  std::string otherValue = text;
  // Five characters are replaced, so only Aux's value differs from the saved text.
  otherValue.replace(otherValue.find("Aux=3"), 5, "Aux=4");
  const std::pair<const char*, std::string> cases[] = {
      {"cut short", text.substr(0, text.size() / 2)},
      {"another value", otherValue},
      {"nothing", ""},
      {"another header", zal::FormatBackup(
                             [] {
                               auto h = Header();
                               h.identity = "/dev/ttyUSB1";
                               return h;
                             }(),
                             kValues)},
  };
  // Each case differs from the saved text: cut in half, one value changed, empty, or a header with
  // another identity. None may pass.
  for (const auto& [what, readBack] : cases)
    EXPECT_FALSE(zal::CheckReadBack(readBack, text, Header(), kValues).ok()) << what;
}

// Windows saves a backup with CR LF: what is read back is held to the bytes saved, so that
// a file whose line ends were changed on the way is no more the backup than another one.
TEST(BackupText, WithCrLfIsWholeAndIsHeldToTheLineEndsSaved) {
  const std::string lf = zal::FormatBackup(Header(), kValues);
  const std::string crlf = zal::WithCrLf(lf);
  // The parser reads the CR LF form completely, with every header field and value equal to those
  // of the LF form.
  const zal::Backup b = Parsed(crlf);
  EXPECT_TRUE(b.header.complete);
  EXPECT_EQ(b.header.maker, "zalctl");
  EXPECT_EQ(b.header.port, "COM3") << "the quotes read without the line's CR";
  EXPECT_EQ(b.header.identity, kIdentity);
  EXPECT_EQ(b.header.firmware, 9);
  EXPECT_EQ(b.header.shortReads[kBootTime]->length, 2u);
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) EXPECT_EQ(b.values.values[i], kValues[i]);

  // CheckReadBack compares bytes, so only the same line ends on both sides pass.
  EXPECT_EQ(zal::test::Words(zal::CheckReadBack(crlf, crlf, Header(), kValues)), "");
  EXPECT_FALSE(zal::CheckReadBack(lf, crlf, Header(), kValues).ok()) << "CR dropped on the way";
  EXPECT_FALSE(zal::CheckReadBack(crlf, lf, Header(), kValues).ok()) << "CR added on the way";

  // The UndoChecks hold the port name, the identity found on it, and whether --force was given;
  // the CR LF file passes them.
  auto plan = PlanUndo("b.ini", crlf, {}, UndoChecks{"COM3", kIdentity, false});
  ASSERT_TRUE(plan.ok()) << plan.error().words;
  EXPECT_EQ(plan.value().values.values[0], 90000u);
}

TEST(UndoPlan, LeavesOutValuesReadShortUnlessNamed) {
  const std::string text = zal::FormatBackup(Header(), kValues);
  const UndoChecks checks{"COM3", kIdentity, false};
  auto plan = PlanUndo("b.ini", text, {}, checks);
  ASSERT_TRUE(plan.ok());
  const UndoPlan& p = plan.value();
  // BootTime was read from a short answer, so a plain undo leaves it out and adds exactly one note
  // saying why.
  EXPECT_FALSE(p.values.values[kBootTime]);
  EXPECT_EQ(p.values.values[0], 90000u);
  ASSERT_EQ(p.notes.size(), 1u);
  EXPECT_NE(p.notes[0].find("BootTime: the backup read it from an answer of 2 of its 4 bytes"),
            std::string::npos)
      << p.notes[0];

  // Naming the key, here in lower case, puts BootTime's value back in and drops the note.
  auto named = PlanUndo("b.ini", text, {"boottime"}, checks);
  ASSERT_TRUE(named.ok());
  EXPECT_EQ(named.value().values.values[kBootTime], 57464u);
  EXPECT_TRUE(named.value().notes.empty());

  // Naming a key that was read whole makes the plan fail.
  auto whole = PlanUndo("b.ini", text, {"Aux"}, checks);
  ASSERT_FALSE(whole.ok()) << "Aux was read whole";
}

// Before anything is sent, a backup is held to the device it is to go to; --force lets
// it through and says what it let through.
TEST(UndoPlan, RefusesWhatCannotBeHeldToTheDeviceUnlessForced) {
  const std::string whole = zal::FormatBackup(Header(), kValues);
  zal::BackupHeader unknown = Header();
  unknown.firmware.reset();
  zal::BackupHeader ofAnother = Header();
  // An identity other than kIdentity, which the checks report for COM3.
  ofAnother.identity = "/dev/pts/4";
  struct Case {
    const char* name;
    std::string text;
    std::string why;
  };
  // Each refusal reason, in the exact words that follow "undo: b.ini " in the error and "--force:
  // b.ini " in the first note when forced.
  const Case cases[] = {
      {"not zalctl's", "[ZAL]\nBeepTime=5000\n", "is not a backup that zalctl made"},
      {"cut after its first value", whole.substr(0, whole.find("TurnOnSettle")),
       "is incomplete: its end line, which counts its values, is missing"},
      {"the revision unknown", zal::FormatBackup(unknown, kValues),
       "records that the firmware revision could not be read when it was taken"},
      {"another device", zal::FormatBackup(ofAnother, kValues),
       "is a backup of /dev/pts/4, and COM3 is " + kIdentity + ", another device"},
  };
  for (const Case& c : cases) {
    auto refused = PlanUndo("b.ini", c.text, {}, UndoChecks{"COM3", kIdentity, false});
    ASSERT_FALSE(refused.ok()) << c.name;
    EXPECT_NE(refused.error().words.find("undo: b.ini " + c.why), std::string::npos)
        << refused.error().words;
    EXPECT_NE(refused.error().words.find("nothing was sent (--force puts it back anyway)"),
              std::string::npos)
        << c.name;

    // The same cases with the force flag set: the plan succeeds, and its first note repeats the
    // reason.
    auto forced = PlanUndo("b.ini", c.text, {}, UndoChecks{"COM3", kIdentity, true});
    ASSERT_TRUE(forced.ok()) << c.name;
    ASSERT_FALSE(forced.value().notes.empty()) << c.name;
    EXPECT_TRUE(forced.value().notes[0].starts_with("--force: b.ini " + c.why))
        << forced.value().notes[0];
  }
  // The unchanged backup passes the same checks without force.
  EXPECT_TRUE(PlanUndo("b.ini", whole, {}, UndoChecks{"COM3", kIdentity, false}).ok());
}

TEST(UndoPlan, TheHeadlineShowsControlCharactersEscaped) {
  zal::BackupHeader h = Header();
  // Control bytes appear as \n and as \x with upper-case hex; printable text, brackets included,
  // stays as it is.
  h.port = "n/nl\n[ZAL]\x1b[2J";
  UndoPlan plan;
  // The file name is escaped in the same way: its BEL byte shows as \x07.
  plan.file = "/b/\x07.ini";
  plan.backup.header = h;
  EXPECT_EQ(UndoHeadline(plan),
            "undo: putting back /b/\\x07.ini (port n/nl\\n[ZAL]\\x1B[2J, taken "
            "2026-12-17T14:50:03.123456Z, firmware revision 9)");
}

// Each test gets a fresh temporary directory, and the store's root is its backups subfolder.
class Store : public ::testing::Test {
 protected:
  zal::test::TempDir dir;
  zal::BackupStore store{(dir / "backups").string()};

  // n is split into minutes and seconds after ten o'clock: 100 gives minute 01 and second 40,
  // hence a file name ending in T100140.000000Z.ini.
  static std::string Taken(int n, int year = 2026) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-12-17T10:%02d:%02d.000000Z", year, n / 60, n % 60);
    return buf;
  }
  static zal::BackupHeader HeaderOf(const std::string& identity, const std::string& taken) {
    zal::BackupHeader h = Header();
    h.identity = identity;
    h.taken = taken;
    return h;
  }
  static Values ValuesOf(int n) {
    Values v = kValues;
    // Aux tells each saved backup apart.
    v[7] = static_cast<std::uint32_t>(n);  // Aux tells the backups apart
    return v;
  }
  std::string Save(const std::string& identity, int n, int year = 2026) {
    // The streamed front() runs only when the expectation fails, which is only when there is a
    // warning.
    const zal::SavedBackup saved = store.Save(HeaderOf(identity, Taken(n, year)), ValuesOf(n));
    EXPECT_EQ(zal::test::Words(saved.problem), "");
    EXPECT_TRUE(saved.warnings.empty()) << saved.warnings.front();
    return saved.path;
  }
  // The backups that List gives for that identity, or none when the identity has no entry.
  std::vector<zal::StoredBackup> Of(const std::string& identity) {
    for (auto& d : store.List())
      if (d.identity == identity) return d.backups;
    return {};
  }
  // The Aux of each of the device's backups, newest first; -1 for a file that is not one.
  std::vector<int> Order(const std::string& identity) {
    std::vector<int> order;
    for (const zal::StoredBackup& b : Of(identity)) {
      auto parsed = zal::ParseBackup(b.text, b.path);
      // Aux is the n that ValuesOf gave the save.
      order.push_back(b.ours && parsed.ok() ? static_cast<int>(*parsed.value().values.values[7])
                                            : -1);
    }
    return order;
  }
  // Makes the device's folder before any save, so the tests can plant files in it.
  std::string Folder(const std::string& identity) {
    const std::string folder = store.PortFolder(identity);
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(Store, EveryDeviceHasAFolderOfItsOwnAndListsNewestFirst) {
  // Names that differ only by an underscore, a percent-escape of it, or a trailing space must
  // still get distinct folders.
  const std::vector<std::string> devices = {
      "COM3", "/dev/ttyUSB0", "/dev/tty_USB0", "/dev/tty%5FUSB0", kIdentity, "COM3 "};
  std::set<std::string> folders;
  for (const std::string& d : devices) folders.insert(store.PortFolder(d));
  EXPECT_EQ(folders.size(), devices.size()) << "two devices share a folder";

  // Device i gets Aux i, and COM3 then gets a second save with Aux 100.
  for (std::size_t i = 0; i < devices.size(); ++i) Save(devices[i], static_cast<int>(i));
  const std::string newest = Save("COM3", 100);
  std::set<std::string> listed;
  for (const auto& d : store.List()) listed.insert(d.identity);
  EXPECT_EQ(listed, std::set<std::string>(devices.begin(), devices.end()));
  EXPECT_EQ(Order("COM3"), (std::vector<int>{100, 0}));
  EXPECT_EQ(newest, store.PortFolder("COM3") + "/20261217T100140.000000Z.ini");
  ASSERT_TRUE(store.Newest("COM3").ok());
  EXPECT_EQ(store.Newest("COM3").value().path, newest);
  // A device with no backups gives NotFound, not an I/O fault.
  EXPECT_EQ(store.Newest("COM4").error().kind, zal::Error::Kind::NotFound)
      << "no backup yet, no fault";
}

// What a backup records orders it: the sequence each save gives the next, then its time,
// so that a clock that ran ahead or was set back does not make the newest the oldest.
TEST_F(Store, TheOrderIsWhatTheBackupsRecordNotTheirNames) {
  // The years run 2099, 2026, 2001 in save order. The store numbers the saves itself, overriding
  // Header's 7, so the last save gets 3 and the one named 2001 is the newest.
  Save(kIdentity, 1, 2099);  // a clock far ahead
  Save(kIdentity, 2);
  Save(kIdentity, 3, 2001);  // and then set back too far
  EXPECT_EQ(Order(kIdentity), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(store.Newest(kIdentity).value().path,
            store.PortFolder(kIdentity) + "/20011217T100003.000000Z.ini");
  const auto listed = Of(kIdentity);
  EXPECT_EQ(listed[0].header.sequence, 3u);
  EXPECT_EQ(listed[2].header.sequence, 1u);
}

TEST_F(Store, ATakenNameIsNeverReplaced) {
  const std::string first = Save(kIdentity, 5);
  const std::string before = zal::test::ReadFile(first);
  // The same time stamp again: the second file gets a -2 suffix, and the first keeps its bytes.
  const std::string second = Save(kIdentity, 5);  // the same time again
  EXPECT_EQ(second, store.PortFolder(kIdentity) + "/20261217T100005.000000Z-2.ini");
  EXPECT_EQ(zal::test::ReadFile(first), before);
  EXPECT_EQ(Order(kIdentity), (std::vector<int>{5, 5}));
}

// A full disk, as the file-size limit makes one: a write fails with EFBIG.
class FileSizeLimit {
 public:
  // Ignores SIGXFSZ first, because its default action would end the test process when the limit is
  // hit.
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to zero; the hard limit stays, so the destructor may raise the
    // soft limit again without privilege.
    rlimit none = old_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  // Restores the limit and the handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(Store, TheOldestGoesOnlyOnceTheNewestIsOnDisk) {
  // Fills the device's folder to kBackupsPerDevice, with Aux running from 0 up.
  for (int n = 0; n < static_cast<int>(zal::kBackupsPerDevice); ++n) Save(kIdentity, n);
  ASSERT_EQ(Of(kIdentity).size(), zal::kBackupsPerDevice);
  {
    FileSizeLimit full;
    const zal::SavedBackup saved =
        store.Save(HeaderOf(kIdentity, Taken(zal::kBackupsPerDevice)), kValues);
    EXPECT_EQ(saved.path, "") << "saved on a full disk";
    EXPECT_NE(zal::test::Words(saved.problem)
                  .find("cannot write the backup in " + store.PortFolder(kIdentity)),
              std::string::npos)
        << zal::test::Words(saved.problem);
  }
  std::vector<int> order = Order(kIdentity);
  EXPECT_EQ(order.size(), zal::kBackupsPerDevice) << "a failed save removed one";
  // Aux 0 is still there, so nothing was removed ahead of the failed write.
  EXPECT_EQ(order.back(), 0);
  // No dot-prefixed temporary file may outlive the failed save.
  for (const auto& entry : fs::directory_iterator(store.PortFolder(kIdentity)))
    EXPECT_FALSE(entry.path().filename().string().starts_with("."))
        << "left behind " << entry.path();

  // Once a save succeeds, the count stays at the limit: the new backup comes first, and Aux 0 is
  // gone, leaving 1 as the oldest.
  Save(kIdentity, zal::kBackupsPerDevice);
  order = Order(kIdentity);
  EXPECT_EQ(order.size(), zal::kBackupsPerDevice);
  EXPECT_EQ(order.front(), static_cast<int>(zal::kBackupsPerDevice));
  EXPECT_EQ(order.back(), 1) << "the oldest stays";
}

// Fifty backups of a clock that ran ahead: the one just made is kept, and is the newest.
TEST_F(Store, TheBackupJustMadeIsNeverTheOneRemoved) {
  // All earlier backups carry 2099 stamps, so by time alone the new one would be the oldest; its
  // sequence puts it first.
  for (int n = 0; n < static_cast<int>(zal::kBackupsPerDevice); ++n) Save(kIdentity, n, 2099);
  const std::string made = Save(kIdentity, 99);
  EXPECT_TRUE(fs::exists(made));
  const std::vector<int> order = Order(kIdentity);
  EXPECT_EQ(order.size(), zal::kBackupsPerDevice);
  EXPECT_EQ(order.front(), 99);
  EXPECT_EQ(order.back(), 1) << "the oldest of the others went";
  EXPECT_EQ(store.Newest(kIdentity).value().path, made);
}

// Files that are not backups of zalctl's, or that it must not reach through, are never
// removed, never counted and never what undo takes.
TEST_F(Store, OnlyItsOwnBackupsCountAndNothingIsReachedThroughALink) {
  const std::string folder = Folder(kIdentity);
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  // A valid backup of this device, kept outside its folder and reached only through a symbolic
  // link.
  const std::string good = zal::FormatBackup(HeaderOf(kIdentity, Taken(0, 2099)), ValuesOf(77));
  zal::test::WriteFile(elsewhere / "linked.ini", good);
  const std::string rack = "[ZAL]\nBeepTime=5000\n";
  struct Planted {
    const char* name;
    std::string problem;  ///< as `backups` marks it
  };
  zal::test::WriteFile(fs::path(folder) / "rack3.ini", rack);
  // The name fits the store's pattern, but the first line does not say that zalctl made the file.
  zal::test::WriteFile(fs::path(folder) / "20991217T100000.000000Z.ini", rack);  // named as ours
  fs::create_symlink(elsewhere / "linked.ini", fs::path(folder) / "20971217T100000.000000Z.ini");
  const Planted planted[] = {
      {"rack3.ini", "not a backup that zalctl made (its first line does not say so)"},
      {"20991217T100000.000000Z.ini",
       "not a backup that zalctl made (its first line does not say so)"},
      {"20971217T100000.000000Z.ini", "is a symbolic link, which zalctl does not follow there"},
  };

  // Three saves past the limit, so removal runs; the planted files must survive, unchanged, and
  // stay uncounted.
  for (int n = 0; n < static_cast<int>(zal::kBackupsPerDevice) + 3; ++n) Save(kIdentity, n);
  for (const Planted& p : planted)
    EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path(folder) / p.name))) << p.name;
  EXPECT_EQ(zal::test::ReadFile(elsewhere / "linked.ini"), good);
  EXPECT_EQ(zal::test::ReadFile(fs::path(folder) / "rack3.ini"), rack);

  const std::vector<zal::StoredBackup> listed = Of(kIdentity);
  std::size_t ours = 0;
  for (const zal::StoredBackup& b : listed) {
    ours += b.ours;
    for (const Planted& p : planted)
      if (b.path == folder + "/" + p.name) {
        EXPECT_FALSE(b.ours) << p.name;
        EXPECT_EQ(zal::test::Words(b.problem), p.problem) << p.name;
      }
  }
  // Exactly kBackupsPerDevice of the listed entries are the store's own.
  EXPECT_EQ(ours, zal::kBackupsPerDevice);
  // The last save is n = 52, named T100052. It is the newest even though the planted 2099 name
  // sorts later.
  EXPECT_EQ(store.Newest(kIdentity).value().path, folder + "/20261217T100052.000000Z.ini");
}

// A backup cut short stays the newest, so that undo refuses it instead of taking an older
// one in silence.
TEST_F(Store, ABackupCutShortIsMarkedAndIsWhatAPlainUndoFinds) {
  const std::string made = Save(kIdentity, 1);
  const std::string text = zal::test::ReadFile(made);
  // Cutting before LowBattSettle drops the later values and the end line.
  zal::test::WriteFile(made, text.substr(0, text.find("LowBattSettle")));
  ASSERT_TRUE(store.Newest(kIdentity).ok());
  EXPECT_EQ(store.Newest(kIdentity).value().path, made) << "an older backup taken in its place";
  // The problem words name the missing end line.
  EXPECT_EQ(zal::test::Words(Of(kIdentity)[0].problem),
            "incomplete: its end line, which counts its values, is missing (cut short?)");
}

TEST_F(Store, ABackupThatAnUndoTookIsNotWhatAPlainUndoPutsBack) {
  const std::string original = Save(kIdentity, 1);
  zal::BackupHeader h = HeaderOf(kIdentity, Taken(2));
  // beforeUndoOf marks the backup that an undo makes of the values it replaces.
  h.beforeUndoOf = original;
  const zal::SavedBackup byUndo = store.Save(h, ValuesOf(2));
  ASSERT_EQ(zal::test::Words(byUndo.problem), "");
  EXPECT_EQ(Order(kIdentity), (std::vector<int>{2, 1}));
  // Although that backup is the newest, Newest skips it and gives the original.
  EXPECT_EQ(store.Newest(kIdentity).value().path, original);
  EXPECT_EQ(Of(kIdentity)[0].header.beforeUndoOf, original);
}

TEST_F(Store, AFolderThatIsALinkOrAnotherUsersIsRefused) {
  const fs::path racks = dir / "racks";
  fs::create_directories(racks);
  // Sixty plain files; counting them at the end shows that nothing in the linked folder was
  // removed.
  for (int n = 10; n < 70; ++n)
    zal::test::WriteFile(racks / ("rack" + std::to_string(n) + ".ini"), "[ZAL]\nAux=1\n");
  fs::create_directories(dir / "backups");
  // The device's folder is a symbolic link to racks.
  fs::create_directory_symlink(racks, store.PortFolder(kIdentity));
  const zal::SavedBackup saved = store.Save(HeaderOf(kIdentity, Taken(1)), kValues);
  EXPECT_EQ(saved.path, "");
  EXPECT_EQ(
      zal::test::Words(saved.problem),
      store.PortFolder(kIdentity) + " is a symbolic link, which zalctl does not follow there");
  EXPECT_EQ(std::distance(fs::directory_iterator(racks), fs::directory_iterator()), 60);
  const zal::Result<zal::StoredBackup> refused = store.Newest(kIdentity);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, zal::Error::Kind::Io) << "a fault, not merely no backup yet";
  EXPECT_EQ(refused.error().words, zal::test::Words(saved.problem));
  // List reports the one refused folder with the same words.
  ASSERT_EQ(store.List().size(), 1u);
  EXPECT_EQ(zal::test::Words(store.List()[0].problem), zal::test::Words(saved.problem));

  // Handing a folder to another uid with chown needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder: needs root to hand it over";
  const std::string other = Folder("COM7");
  ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
  EXPECT_EQ(zal::test::Words(store.Save(HeaderOf("COM7", Taken(1)), kValues).problem),
            other + " belongs to another user (uid 65534)");

  // A backup of another user's in one's own folder: not read, not counted, not removed.
  const std::string planted = Save("COM8", 0);
  // A backup in one's own folder handed to another user; then enough saves follow to reach the
  // limit.
  ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
  for (int n = 1; n <= static_cast<int>(zal::kBackupsPerDevice); ++n) Save("COM8", n);
  EXPECT_TRUE(fs::exists(planted));
  EXPECT_EQ(zal::test::Words(Of("COM8").back().problem), "belongs to another user (uid 65534)");
  // It is listed with its problem but not counted, so the list holds kBackupsPerDevice backups of
  // ours plus that one.
  EXPECT_EQ(Of("COM8").size(), zal::kBackupsPerDevice + 1);
}

TEST_F(Store, AHugeFileIsNotReadWhole) {
  const std::string folder = Folder(kIdentity);
  // The file is named like a backup and is 10 bytes past kMaxBackupBytes.
  zal::test::WriteFile(fs::path(folder) / "20261217T100000.000000Z.ini",
                       std::string(zal::kMaxBackupBytes + 10, ';'));
  ASSERT_EQ(Of(kIdentity).size(), 1u);
  EXPECT_EQ(zal::test::Words(Of(kIdentity)[0].problem), "larger than 1 MiB, not a backup");
  // Its text stays empty: the file is not read.
  EXPECT_TRUE(Of(kIdentity)[0].text.empty());
}

TEST_F(Store, TheTemporaryFileOfASaveCutOffGoesAtTheNextSave) {
  const std::string folder = Folder(kIdentity);
  // A dot, a backup name, a dot and a suffix is the shape of a save's temporary file; .mine is a
  // dotfile of another shape and stays.
  const fs::path stale = fs::path(folder) / ".20261217T100000.000000Z.ini.Ab3dE9";
  const fs::path mine = fs::path(folder) / ".mine";
  zal::test::WriteFile(stale, "; zalctl backup: the device's configuration before a write\n");
  zal::test::WriteFile(mine, "not a temporary file of a save");
  Save(kIdentity, 1);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(mine));
}

TEST_F(Store, AFolderThatCannotBeMadeIsNamedInTheMessage) {
  // A plain file where the backups root should be makes folder creation fail.
  zal::test::WriteFile(dir / "backups", "a file where the folder should be");
  const zal::SavedBackup saved = store.Save(HeaderOf("COM1", Taken(1)), kValues);
  EXPECT_EQ(saved.path, "");
  EXPECT_NE(zal::test::Words(saved.problem).find("cannot create " + store.PortFolder("COM1")),
            std::string::npos)
      << zal::test::Words(saved.problem);
}

TEST_F(Store, ANameAlreadyTakenByAFileOfTheUsersIsNeverOverwritten) {
  const std::string taken = Taken(3);
  // The name a backup taken then gets, as the store makes it: its save in another folder.
  const zal::test::TempDir elsewhere;
  // A save of the same header in a separate store gives the exact name that this store would
  // choose.
  const zal::SavedBackup first =
      zal::BackupStore((elsewhere / "backups").string()).Save(HeaderOf(kIdentity, taken), kValues);
  ASSERT_EQ(zal::test::Words(first.problem), "");
  const fs::path name = fs::path(first.path).filename();

  // A file of the user's with that very name, bytes that no backup holds among them.
  const fs::path folder = Folder(kIdentity);
  // sizeof counts the NUL that ends the literal, hence the - 1; the embedded \0 and \xff stay in
  // the string.
  static constexpr char kPlanted[] = "; mine\n[ZAL]\nBeepTime=1\n\0\xff no newline";
  const std::string planted(kPlanted, sizeof kPlanted - 1);
  zal::test::WriteFile(folder / name, planted);

  const zal::SavedBackup saved = store.Save(HeaderOf(kIdentity, taken), kValues);
  EXPECT_EQ(zal::test::ReadFile(folder / name), planted) << "overwritten by the backup";
  EXPECT_EQ(zal::test::Words(saved.problem), "");
  // The save picks another name instead of replacing the user's file.
  EXPECT_NE(fs::path(saved.path).filename(), name);
  // No temporary file is left in the folder.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with("."))
        << "left behind " << entry.path();
}

TEST(IsBackupName, TakesTheStoresNamesOnly) {
  // Only a time stamp with six fraction digits, optionally followed by a dash and a number as in
  // -2, then .ini, is accepted. A bare dash, a short date field, an added suffix and a temporary
  // name are not.
  const std::pair<const char*, bool> cases[] = {
      {"20261217T145003.123456Z.ini", true},
      {"20261217T145003.123456Z-2.ini", true},
      {"rack3.ini", false},
      {"20261217T145003.123456Z.ini.bak", false},
      {"20261217T145003.123456Z-.ini", false},
      {"2026121T145003.123456Z.ini", false},
      {".20261217T145003.123456Z.ini.Ab3dE9", false},
  };
  for (const auto& [name, is] : cases) EXPECT_EQ(zal::IsBackupName(name), is) << name;
}

TEST(RestoreCommand, QuotesWhatAShellWouldSplitOrExpandOnOneLine) {
  // Plain paths pass as they are. A space, $ or quote puts the word in single quotes, with '
  // written as '\'', and empty becomes ''. A control character calls for $'...' with backslash
  // escapes.
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/root/.local/state/zalconfig/backups/port-%2Fdev%2Fpts%2F3/20261217T145003.123456Z.ini",
       "/root/.local/state/zalconfig/backups/port-%2Fdev%2Fpts%2F3/20261217T145003.123456Z.ini"},
      {"/home/a b/x.ini", "'/home/a b/x.ini'"},
      {"$HOME/x", "'$HOME/x'"},
      {"it's", "'it'\\''s'"},
      {"", "''"},
      {"n/nl\n[ZAL]", "$'n/nl\\n[ZAL]'"},
      {"it's\t\\", "$'it\\'s\\t\\\\'"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellWord(word), quoted);
}

// After an undo that was cut off, the way on is that undo again, and the undo's own
// backup is the way back.
TEST(RestoreCommand, AfterACutOffUndoFinishesTheRestore) {
  PortReport r;
  r.port.name = "/dev/ttyUSB0";
  // A run stopped mid-write, with one write confirmed and the backup this run took.
  r.problem = RunFailed("stopped by SIGINT before the write was complete");
  r.writes[0] = WriteState::Confirmed;
  r.backupFile = "/b/undo-took-this.ini";
  // With no undo in progress, the way back is to undo with the backup just taken.
  EXPECT_EQ(RestoreCommand(r), "zalctl -p /dev/ttyUSB0 undo /b/undo-took-this.ini");
  // Once an undo is recorded, the command repeats it with its original file and arguments.
  r.undoing = Header();
  r.undoFile = "/b/original.ini";
  r.undoArguments = {"BootTime", "--force"};
  EXPECT_EQ(RestoreCommand(r), "zalctl -p /dev/ttyUSB0 undo /b/original.ini BootTime --force");
  // Two lines: first finish the undo, then the way back to the values it replaced.
  EXPECT_EQ(CutOffLines(r), (std::vector<std::string>{
                                "/dev/ttyUSB0: to finish putting back /b/original.ini: zalctl -p "
                                "/dev/ttyUSB0 undo /b/original.ini BootTime --force",
                                "/dev/ttyUSB0: to put back the values it held before the undo: "
                                "zalctl -p /dev/ttyUSB0 undo /b/undo-took-this.ini"}));
}

}  // namespace
}  // namespace zalctl
