// The platform layer on Windows: the real DCB and COMMTIMEOUTS, the port's refusals, port
// names, and the profile in %APPDATA% with its one-line, atomic save. Runs under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/port_setting.h"
#include "config/ports_section.h"
#include "platform/serial/port_names.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/serial_port_win32.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

namespace fs = std::filesystem;

TEST(Win32Dcb, IsZeroedThenFilledWithTheDeviceLinksFields) {
  // The oracle: a DCB cleared in all its bytes and given the six fields by hand.
  DCB expected;
  // Clearing every byte, padding and unused fields included, lets the memcmp below compare the
  // whole struct.
  std::memset(&expected, 0, sizeof expected);
  // 28 is sizeof(DCB), which the test checks below.
  expected.DCBlength = 28;
  expected.BaudRate = CBR_9600;
  expected.fBinary = TRUE;
  expected.ByteSize = 8;
  expected.Parity = NOPARITY;
  expected.StopBits = ONESTOPBIT;

  const DCB dcb = ToDcb(ZalCommState());
  EXPECT_EQ(sizeof dcb, 28u);
  EXPECT_EQ(dcb.DCBlength, 28u);
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.fBinary, 1u);
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
  EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
  EXPECT_EQ(dcb.fOutxCtsFlow | dcb.fOutxDsrFlow | dcb.fOutX | dcb.fInX, 0u);
  // A byte-for-byte comparison also catches any other bitfield flag or reserved field that ToDcb
  // might set.
  EXPECT_EQ(std::memcmp(&dcb, &expected, sizeof dcb), 0) << "some byte besides the six is set";
}

TEST(Win32Dcb, EveryFlagReachesItsOwnBit) {
  CommState s;
  s.fParity = 1;
  s.fDtrControl = DTR_CONTROL_HANDSHAKE;
  s.fRtsControl = RTS_CONTROL_TOGGLE;
  s.fAbortOnError = 1;
  s.XoffLim = 512;
  s.EvtChar = 'E';
  // Each field gets a distinct value, so a flag written to a neighbour's bit would show. fBinary,
  // fNull and fOutX were left unset and have to stay zero.
  const DCB dcb = ToDcb(s);
  EXPECT_EQ(dcb.fParity, 1u);
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
  EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_TOGGLE));
  EXPECT_EQ(dcb.fAbortOnError, 1u);
  EXPECT_EQ(dcb.fBinary | dcb.fNull | dcb.fOutX, 0u);
  EXPECT_EQ(dcb.XoffLim, 512);
  EXPECT_EQ(dcb.XonLim, 0);
  EXPECT_EQ(dcb.EvtChar, 'E');
}

TEST(Win32CommTimeouts, EachFieldLandsInItsOwnMember) {
  // Five distinct numbers in member order show that no two of them trade places.
  const COMMTIMEOUTS t = ToCommTimeouts({1, 2, 3, 4, 5});
  EXPECT_EQ(t.ReadIntervalTimeout, 1u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 2u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 3u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 4u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 5u);
}

// A scratch folder under the temporary directory, removed afterwards; and the environment
// variables a test changes, put back.
class Win32Scratch : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    // create_directory returns false when the name exists, so the counter goes up until a fresh
    // folder is made. The é makes every path under test non-ASCII.
    for (unsigned n = ::GetTickCount();; ++n) {
      dir_ = fs::path(temp) / (L"zaltest-\u00e9" + std::to_wstring(n));  // a non-ASCII name
      if (fs::create_directory(dir_)) break;
    }
    // A zero return from GetEnvironmentVariableW is recorded as nullopt, and TearDown deletes that
    // variable. 32768 characters holds the largest value a variable can have.
    for (const wchar_t* name : {L"APPDATA", L"USERPROFILE", L"WINDIR"}) {
      wchar_t value[32768];
      const DWORD n = ::GetEnvironmentVariableW(name, value, 32768);
      saved_.emplace_back(name, n ? std::optional<std::wstring>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // A nullptr value deletes the variable; the error_code keeps a failed removal from throwing
    // out of TearDown.
    for (const auto& [name, value] : saved_)
      ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The functions under test take UTF-8 paths, so wide paths are narrowed before the comparison.
  std::string Utf8(const fs::path& p) const { return NarrowToUtf8(p.wstring()); }
  // Reading and writing in binary keeps CR LF and LF exactly as they are in the file.
  static std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_;
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

TEST_F(Win32Scratch, TheProfileLivesInAppDataElseUnderTheUsersProfile) {
  ::SetEnvironmentVariableW(L"APPDATA", (dir_ / L"Roaming").c_str());
  // The profile is named after the application, with .INI, inside APPDATA.
  EXPECT_EQ(ProfilePath("ZalConfig"), Utf8(dir_ / L"Roaming") + "\\ZalConfig.INI");
  EXPECT_EQ(ProfilePath("OtherName"), Utf8(dir_ / L"Roaming") + "\\OtherName.INI");
  ::SetEnvironmentVariableW(L"APPDATA", nullptr);
  ::SetEnvironmentVariableW(L"USERPROFILE", dir_.c_str());
  // With APPDATA unset, the path becomes AppData\Roaming under USERPROFILE.
  EXPECT_EQ(ProfilePath("ZalConfig"), Utf8(dir_) + "\\AppData\\Roaming\\ZalConfig.INI");
}

// Until the user's own profile exists, the settings come from the Windows folder, where
// the program kept them before; never once there is one, usable or not.
TEST_F(Win32Scratch, TheWindowsFoldersProfileIsReadOnlyWhileTheUsersOwnIsMissing) {
  const fs::path roaming = dir_ / L"Roaming", windir = dir_ / L"Windows";
  fs::create_directory(roaming);
  fs::create_directory(windir);
  ::SetEnvironmentVariableW(L"WINDIR", windir.c_str());
  const std::string own = Utf8(roaming / L"ZalConfig.INI");
  const std::string old = Utf8(windir / L"ZalConfig.INI");

  enum class Own { Missing, File, Directory };
  struct Case {
    const char* what;
    Own own;
    bool oldThere;
    const char* appName;
    bool readsOld;
  };
  const Case cases[] = {
      {"no profile of its own, one in the Windows folder", Own::Missing, true, "ZalConfig", true},
      {"a profile of its own", Own::File, true, "ZalConfig", false},
      {"its own profile a directory", Own::Directory, true, "ZalConfig", false},
      {"no profile anywhere", Own::Missing, false, "ZalConfig", false},
      {"a renamed copy, the Windows folder holding the other name's", Own::Missing, true, "Renamed",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty Roaming and no old file, so no case sees what an earlier one
    // left.
    fs::remove_all(roaming);
    fs::create_directory(roaming);
    fs::remove(windir / L"ZalConfig.INI");
    if (c.oldThere) Put(windir / L"ZalConfig.INI", "; old\r\n[Com]\r\nComNum=0\r\n");
    // The user's own file is named after appName. That makes the "Renamed" case look for
    // Renamed.INI while the Windows folder holds ZalConfig.INI.
    const fs::path ownFile = roaming / (WidenUtf8(c.appName) + L".INI");
    if (c.own == Own::File) Put(ownFile, "[Com]\nComNum=3\n");
    if (c.own == Own::Directory) fs::create_directory(ownFile);
    EXPECT_EQ(ProfileToLoad(Utf8(ownFile), c.appName), c.readsOld ? old : Utf8(ownFile));
  }

  // A folder of that name in the Windows folder is no profile.
  fs::remove_all(roaming);
  fs::remove(windir / L"ZalConfig.INI");
  // A directory under that name in the Windows folder does not count as an old profile, so
  // ProfileToLoad keeps the user's own path.
  fs::create_directory(windir / L"ZalConfig.INI");
  EXPECT_EQ(ProfileToLoad(own, "ZalConfig"), own);
}

// The port comes from the old profile; the save at the end goes to the user's own and
// leaves the old one as it was.
TEST_F(Win32Scratch, ThePortReadFromTheWindowsFolderIsSavedInTheUsersProfile) {
  const fs::path windir = dir_ / L"Windows";
  fs::create_directory(windir);
  ::SetEnvironmentVariableW(L"WINDIR", windir.c_str());
  const std::string oldText = "; old\r\n[Com]\r\nComNum=0\r\n";
  Put(windir / L"ZalConfig.INI", oldText);
  const std::string own = Utf8(dir_ / L"Roaming" / L"ZalConfig.INI");

  CPortSetting setting;
  // The Roaming folder does not exist yet, so the old file in WINDIR is the one loaded, and
  // ComNum=0 gives port 0.
  setting.Load(ProfileFile(ProfileToLoad(own, "ZalConfig")));
  EXPECT_EQ(setting.m_nPort, 0);
  ProfileFile profile(own);
  ASSERT_TRUE(setting.Save(profile).ok());
  // The new file carries only the setting, with CR LF lines; the old file's comment is not copied
  // over.
  EXPECT_EQ(Contents(dir_ / L"Roaming" / L"ZalConfig.INI"), "[Com]\r\nComNum=0\r\n")
      << "a new file, for Notepad";
  EXPECT_EQ(Contents(windir / L"ZalConfig.INI"), oldText);
  // Once the user's own profile exists, ProfileToLoad never again picks the old one.
  EXPECT_EQ(ProfileToLoad(own, "ZalConfig"), own);
}

TEST_F(Win32Scratch, SaveChangesOneLineReplacesTheFileAndLeavesNoTemporaryBehind) {
  const fs::path file = dir_ / L"ZalConfig.INI";
  Put(file, "; kept\r\n[Ports]\r\nCOM1=COM7\r\n\r\n[Com]\r\nComNum=2\r\nOther=x\r\n");
  ProfileFile profile(Utf8(file));
  // Section and key are looked up regardless of case.
  EXPECT_EQ(profile.GetInt("com", "comnum", -1), 2);
  ASSERT_TRUE(profile.WriteInt("Com", "ComNum", 3).ok());
  // Only the ComNum line changes; the comment, the blank line, [Ports] and Other stay byte for
  // byte.
  EXPECT_EQ(Contents(file),
            "; kept\r\n[Ports]\r\nCOM1=COM7\r\n\r\n[Com]\r\nComNum=3\r\nOther=x\r\n");
  // A second save replaces the file that the first one left.
  ASSERT_TRUE(profile.WriteInt("Com", "ComNum", 0).ok());
  EXPECT_EQ(profile.GetInt("Com", "ComNum", -1), 0);
  // After two saves the folder holds the profile alone, so no temporary file was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Win32Scratch, SaveCreatesTheFolderAndNeverRewritesWhatIsNoProfile) {
  const fs::path file = dir_ / L"new folder" / L"ZalConfig.INI";
  // The save makes the missing "new folder" before it writes.
  ASSERT_TRUE(ProfileFile(Utf8(file)).WriteInt("Com", "ComNum", 1).ok());
  EXPECT_EQ(Contents(file), "[Com]\r\nComNum=1\r\n");
  // A file of LF lines keeps them.
  const fs::path lf = dir_ / L"lf.INI";
  Put(lf, "[Ports]\nCOM1=COM7\n");
  ASSERT_TRUE(ProfileFile(Utf8(lf)).WriteInt("Com", "ComNum", 2).ok());
  // The appended section follows the file's LF endings.
  EXPECT_EQ(Contents(lf), "[Ports]\nCOM1=COM7\n[Com]\nComNum=2\n");

  const fs::path folder = dir_ / L"folder.INI";
  fs::create_directory(folder);
  ProfileFile notAFile(Utf8(folder));
  ASSERT_FALSE(notAFile.Check().ok());
  EXPECT_EQ(notAFile.Check().error().words, "it is a directory");
  EXPECT_FALSE(notAFile.WriteInt("Com", "ComNum", 1).ok());

  const fs::path binary = dir_ / L"binary.INI";
  // 15 bytes of text plus a NUL and a 0x01 make 17. The unchanged size shows that the refused save
  // left the file untouched.
  Put(binary, std::string("[Com]\nComNum=1\n\0\1", 17));
  EXPECT_FALSE(ProfileFile(Utf8(binary)).WriteInt("Com", "ComNum", 2).ok());
  EXPECT_EQ(Contents(binary).size(), 17u);
}

TEST_F(Win32Scratch, PortNamesAreTheSystemsOwnAndAMappingIsStillHonoured) {
  EXPECT_EQ(ResolvePortDevice("COM1", nullptr), R"(\\.\COM1)");
  EXPECT_EQ(ResolvePortDevice("com12", nullptr), R"(\\.\COM12)");
  // COM0 is no port, so it does not resolve.
  EXPECT_EQ(ResolvePortDevice("COM0", nullptr), std::nullopt);
  const fs::path file = dir_ / L"ZalConfig.INI";
  // COM1 maps to another COM name, COM2 to a full device path, and COM3 to an empty value that
  // resolves to nothing. COM4 has no entry and keeps its own device.
  Put(file, "[Ports]\nCOM1=COM7\nCOM2=\\\\.\\COM20\nCOM3=\n");
  const ProfileFile profile(Utf8(file));
  EXPECT_EQ(ResolvePortDevice("COM1", &profile), R"(\\.\COM7)");
  EXPECT_EQ(ResolvePortDevice("COM2", &profile), R"(\\.\COM20)");
  EXPECT_EQ(ResolvePortDevice("COM3", &profile), std::nullopt);
  EXPECT_EQ(ResolvePortDevice("COM4", &profile), R"(\\.\COM4)");
}

TEST_F(Win32Scratch, APortThatIsNotThereOrNoSerialPortIsNeverOpened) {
  Win32SerialPort port([](const std::string& name) { return ResolvePortDevice(name, nullptr); });
  // COM250 still resolves to a device path, and the failed open records NoSuchDevice with that
  // path and a nonzero error code.
  EXPECT_FALSE(port.Open("COM250"));
  EXPECT_EQ(port.LastOpenError().failure, OpenFailure::NoSuchDevice);
  EXPECT_EQ(port.LastOpenError().device, R"(\\.\COM250)");
  EXPECT_NE(port.LastOpenError().error, 0);

  // A file is no port: nothing is written to it. (Not named COM1: in any folder that name
  // is the port.)
  const fs::path file = dir_ / L"port.txt";
  Put(file, "keep");
  // OpenDevice takes a path directly; a regular file is refused as NotATerminal, and "keep" shows
  // that nothing was written to it.
  EXPECT_FALSE(port.OpenDevice(Utf8(file)));
  EXPECT_EQ(port.LastOpenError().failure, OpenFailure::NotATerminal);
  EXPECT_EQ(Contents(file), "keep");
  EXPECT_FALSE(port.OpenDevice("NUL"));
  EXPECT_EQ(port.LastOpenError().failure, OpenFailure::NotATerminal);

  // Nothing to write to or read from while closed.
  const std::uint8_t byte = 1;
  // The port was never opened, so writing, reading and applying line settings all fail.
  EXPECT_EQ(port.Write(&byte, 1), 0u);
  std::uint8_t in = 0;
  EXPECT_EQ(port.Read(&in, 1).end, ReadEnd::Failed);
  EXPECT_FALSE(port.ApplyLineSettings());
}

}  // namespace
}  // namespace zal
