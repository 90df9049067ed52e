// The core's fixed words through a look-up: every sentence of the open diagnosis, of the
// device list and of a refused configuration text is asked for, with the names and paths put
// in afterwards, so that the program can show them in the user's language; without a
// look-up they are zalctl's English (its own tests hold that, byte for byte). The file
// layer's reasons go through the one look-up the program installs for the whole run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "config/backups/backup_store.h"
#include "config/config_text.h"
#include "config/open_diagnosis.h"
#include "platform/serial/serial_devices.h"
#include "platform/profile/profile.h"
#include "platform/system/wording.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

// A look-up that shows which texts it was asked for.
std::string Marked(std::string_view english) { return "<" + std::string(english) + ">"; }
// One that puts the arguments in another order, as a translation may.
std::string Reversed(std::string_view english) {
  return english == "process %1 (%2)" ? "%2 (%1)" : std::string(english);
}

TEST(CoreWording, SayLooksUpThePatternAndPutsTheArgumentsWhereItSays) {
  EXPECT_EQ(Say(nullptr, "process %1 (%2)", {"42", "minicom"}), "process 42 (minicom)");
  EXPECT_EQ(Say(&Marked, "process %1 (%2)", {"42", "minicom"}), "<process 42 (minicom)>");
  EXPECT_EQ(Say(&Reversed, "process %1 (%2)", {"42", "minicom"}), "minicom (42)");
  // What is put in is never read as a pattern.
  EXPECT_EQ(Say(&Marked, "also %1", {"/dev/%1"}), "<also /dev/%1>");
}

TEST(CoreWording, EveryWordOfTheDiagnosisIsLookedUpAndNamesStayAsTheyAre) {
  const struct {
    const char* name;
    OpenError error;
    DeviceFacts facts;
    std::string cause;
    std::vector<std::string> lines;
  } cases[] = {
      {"no such device, with the devices found",
       {OpenFailure::NoSuchDevice, "/dev/ttyUSB9", 0},
       [] {
         DeviceFacts f;
         f.serialDevices = {"/dev/ttyUSB0: FTDI"};
         return f;
       }(),
       "<no such device /dev/ttyUSB9>",
       {"<Serial devices on this system:>", "  /dev/ttyUSB0: FTDI"}},
      {"permission denied, the group would do",
       {OpenFailure::PermissionDenied, "/dev/ttyUSB0", 13},
       [] {
         DeviceFacts f;
         f.mode = "crw-rw----";
         f.group = "dialout";
         f.user = "ann";
         f.groupGrantsAccess = true;
         return f;
       }(),
       "<permission denied (/dev/ttyUSB0 is crw-rw----, group dialout)>",
       {"<Members of the group dialout may use it. Join it with>", "  sudo usermod -aG dialout ann",
        "<then log out and in again>"}},
      {"busy, locked, ModemManager about",
       {OpenFailure::Busy, "/dev/ttyUSB0", 16},
       [] {
         DeviceFacts f;
         f.holders = {{42, "minicom"}};
         f.holdersLock = true;
         f.modemManager = true;
         return f;
       }(),
       "<busy: another program has the port open>",
       {"<Locked by:>", "  <process 42 (minicom)>",
        "<ModemManager is running: it opens newly plugged adapters to probe them for a modem; the "
        "manual shows the udev rule that makes it leave the adapter alone.>",
        "<<<Close that program>, or wait a few seconds while ModemManager probes the adapter>, "
        "then <read again>.>"}},
      {"a file",
       {OpenFailure::NotATerminal, "/tmp/x", 0},
       [] {
         DeviceFacts f;
         f.mode = "-rw-r--r--";
         return f;
       }(),
       "</tmp/x is not a serial device (-rw-r--r--); nothing was sent to it>",
       {}},
      {"something else",
       {OpenFailure::Other, "/dev/ttyUSB0", 0},
       DeviceFacts{},
       "<the port does not open>",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenDiagnosis d = DiagnoseOpenFailure(c.error, c.facts, Marked("read again"), &Marked);
    EXPECT_EQ(d.cause, c.cause);
    EXPECT_EQ(d.lines, c.lines);
  }
}

TEST(CoreWording, TheDeviceListSaysItsOwnWordsThroughTheLookUp) {
  SerialDevice ch340{"/dev/ttyUSB1",
                     "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0",
                     "ch341",
                     "1a86",
                     "7523",
                     "",
                     "",
                     "5678"};
  EXPECT_EQ(ch340.Description(&Marked),
            "/dev/ttyUSB1: <USB serial adapter>, <serial 5678> (1a86:7523, ch341)");
  SerialDevice uart{"/dev/ttyS0", "", "serial8250", "", "", "", "", ""};
  EXPECT_EQ(SerialDeviceLines({ch340, uart}, &Marked),
            (std::vector<std::string>{
                "/dev/ttyUSB1: <USB serial adapter>, <serial 5678> (1a86:7523, ch341), <also "
                "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0>",
                "/dev/ttyS0: <serial port> (serial8250)"}));
  // What the adapter reports of itself is its own name, never looked up.
  SerialDevice ftdi{"/dev/ttyUSB0", "", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", ""};
  EXPECT_EQ(ftdi.Description(&Marked), "/dev/ttyUSB0: FTDI FT232R USB UART (0403:6001, ftdi_sio)");
}

TEST(CoreWording, AConfigurationTextIsRefusedInWordsThroughTheLookUp) {
  const struct {
    const char* text;
    const char* words;
  } cases[] = {
      {"[ZAL]\nBeepTime=-5\n",
       "<t.ini, line 2: <BeepTime=-5: <negative>; BeepTime takes <0 to 4294967295 ms>>>"},
      {"[ZAL]\nAux=x\n",
       "<t.ini, line 2: <Aux=x: <not a whole number in device units>; Aux takes <0 to 255, "
       "without a unit>>>"},
      {"BeepTime=5\n", "<t.ini, line 1: <'BeepTime=5' comes before the [ZAL] section header>>"},
      {"[ZAL]\nAux=1\naux=2\n", "<t.ini, line 3: <Aux given twice (first on line 2)>>"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseConfigText(c.text, "t.ini", &Marked);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error().words, c.words);
  }
}

// Installs a look-up for the file layer's words while it lives; English again after it.
class InstalledLookUp {
 public:
  explicit InstalledLookUp(TextLookUp lookUp) { UseWordingLookUp(lookUp); }
  ~InstalledLookUp() { UseWordingLookUp(nullptr); }
  InstalledLookUp(const InstalledLookUp&) = delete;
  InstalledLookUp& operator=(const InstalledLookUp&) = delete;
};

TEST(CoreWording, WordedUsesTheInstalledLookUpUntilItIsTakenAway) {
  EXPECT_EQ(Worded("cannot list %1: %2", {"/b", "Permission denied"}),
            "cannot list /b: Permission denied");
  {
    const InstalledLookUp reversed(&Reversed);
    EXPECT_EQ(WordingLookUp(), &Reversed);
    EXPECT_EQ(Worded("process %1 (%2)", {"42", "minicom"}), "minicom (42)");
  }
  EXPECT_EQ(WordingLookUp(), nullptr);
  EXPECT_EQ(Worded("process %1 (%2)", {"42", "minicom"}), "process 42 (minicom)");
}

// Each of the file layer's refusals is one whole sentence asked of the installed look-up
// (marked once around all of it, the path and the system's words inside), and without a
// look-up the English words exactly.
TEST(CoreWording, TheFileLayersReasonsAreWholeSentencesThroughTheInstalledLookUp) {
  const std::string identity = "/dev/ttyUSB0";
  const struct {
    const char* name;
    // The words of the refusal in a fresh folder `dir`.
    std::function<std::string(const std::filesystem::path& dir)> words;
    std::function<std::string(const std::filesystem::path& dir)> english;
  } cases[] = {
      {"a backup folder that cannot be created: a file in its place",
       [&](const std::filesystem::path& dir) {
         test::WriteFile(dir / "state", "not a folder\n");
         BackupHeader header;
         header.maker = "zalctl";
         header.identity = identity;
         const SavedBackup saved =
             BackupStore((dir / "state" / "backups").string()).Save(header, ParameterValues());
         return saved.problem ? saved.problem->words : "saved after all: " + saved.path;
       },
       [&](const std::filesystem::path& dir) {
         return "cannot create " +
                BackupStore((dir / "state" / "backups").string()).PortFolder(identity) + ": " +
                std::strerror(ENOTDIR);
       }},
      {"a profile that is a directory",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "zal.ini");
         const Result<void> check = ProfileFile((dir / "zal.ini").string()).Check();
         return check.ok() ? "taken as a profile" : check.error().words;
       },
       [](const std::filesystem::path&) { return std::string("it is a directory"); }},
      {"a file in the store that zalctl did not make",
       [&](const std::filesystem::path& dir) {
         const BackupStore store(dir.string());
         std::filesystem::create_directory(store.PortFolder(identity));
         test::WriteFile(std::filesystem::path(store.PortFolder(identity)) / "notes.ini",
                         "[ZAL]\nBeepTime=5\n");
         const std::vector<DeviceBackups> devices = store.List();
         if (devices.size() != 1 || devices[0].backups.size() != 1) return std::string("not listed");
         const auto& problem = devices[0].backups[0].problem;
         return problem ? problem->words : "taken as a backup";
       },
       [](const std::filesystem::path&) {
         return std::string("not a backup that zalctl made (its first line does not say so)");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const test::TempDir dir;
      EXPECT_EQ(c.words(dir.path()), c.english(dir.path()));
    }
    const test::TempDir dir;
    const InstalledLookUp marked(&Marked);
    EXPECT_EQ(c.words(dir.path()), Marked(c.english(dir.path())));
  }
}

}  // namespace
}  // namespace zal
