/*
 * Exercises profile files through CPortSetting and IniText. Saving ComNum must change only that
 * one entry and keep letter case, spacing, line ends and every other line. Loading falls back to 2
 * when the file, section or entry is missing or the file holds binary bytes. Files that are
 * binary, too large or directories are never rewritten, and a failed save leaves the old file as
 * it was. A save creates missing directories, keeps the file's mode, writes through a symbolic
 * link, and ProfilePath picks XDG_CONFIG_HOME when it is absolute and otherwise HOME's .config.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include "config/port_setting.h"
#include "platform/profile/profile_location.h"
#include "support/as_nobody.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

using test::ReadFile;
using test::WriteFile;

// The after text is the whole file byte for byte, not just the changed line.
struct SaveCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  int port;
  std::string after;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ProfileSave : public testing::TestWithParam<SaveCase> {};

// Only m_nPort is set, so any difference between before and after must come from the ComNum line
// or the lines that create it.
TEST_P(ProfileSave, ChangesOnlyTheOneEntry) {
  const SaveCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir / "ZalConfig.INI";
  if (c.before) WriteFile(path, *c.before);
  ProfileFile profile(path);
  CPortSetting setting;
  setting.m_nPort = c.port;
  EXPECT_TRUE(setting.Save(profile).ok());
  EXPECT_EQ(ReadFile(path), c.after);
}

// The name generator returns each case's name, so case names must stay valid test names made of
// letters and digits. In LetterCaseAndSpacingKept the key keeps its case and leading spaces, the
// value is written straight after '=' without the old spaces, and CR LF stays. In
// SectionMissingIsAppended a file with no final line end first gets one before the new section.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileSave,
    testing::Values(
        SaveCase{"NoFile", std::nullopt, 2, "[Com]\nComNum=2\n"},
        SaveCase{"EmptyFile", "", 0, "[Com]\nComNum=0\n"},
        SaveCase{"EntryReplacedInPlace", "; mine\n[Other]\nA = 1\n[Com]\nComNum=2\nX=y\n", 3,
                 "; mine\n[Other]\nA = 1\n[Com]\nComNum=3\nX=y\n"},
        SaveCase{"LetterCaseAndSpacingKept", "[cOm]\r\n  comnum =  7  \r\n[B]\r\n", -5,
                 "[cOm]\r\n  comnum =-5\r\n[B]\r\n"},
        SaveCase{"EntryMissingIsAddedAtTheEndOfItsSection", "[Com]\nOther=1\n\n[Ports]\nCOM1=/x\n",
                 1, "[Com]\nOther=1\nComNum=1\n\n[Ports]\nCOM1=/x\n"},
        SaveCase{"SectionMissingIsAppended", "[Ports]\nCOM3=/dev/ttyUSB0", 2,
                 "[Ports]\nCOM3=/dev/ttyUSB0\n[Com]\nComNum=2\n"},
        SaveCase{"CrLfFileGetsCrLfLines", "[Ports]\r\nCOM1=/a\r\n", 2,
                 "[Ports]\r\nCOM1=/a\r\n[Com]\r\nComNum=2\r\n"},
        SaveCase{"GarbageLinesSurvive", "=\n[[[\nno equals\n[Com\n", 4,
                 "=\n[[[\nno equals\n[Com\n[Com]\nComNum=4\n"},
        SaveCase{"OnlyTheFirstOfTwoSectionsChanges", "[Com]\nComNum=1\n[Com]\nComNum=1\n", 2,
                 "[Com]\nComNum=2\n[Com]\nComNum=1\n"}),
    [](const auto& info) { return info.param.name; });

struct LoadCase {
  const char* name;
  std::optional<std::string> content;
  int port;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ProfileLoad : public testing::TestWithParam<LoadCase> {};

// Load is given a temporary ProfileFile, and only m_nPort is checked.
TEST_P(ProfileLoad, GivesTheStoredIndexOrTwo) {
  const LoadCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir / "ZalConfig.INI";
  if (c.content) WriteFile(path, *c.content);
  CPortSetting setting;
  setting.Load(ProfileFile(path));
  EXPECT_EQ(setting.m_nPort, c.port);
}

// The value is read from its leading digits: "3abc" gives 3 and "abc" or nothing gives 0.
// Out-of-range numbers such as 7 are kept, and numbers beyond int saturate at INT_MAX or INT_MIN.
// The 18-byte binary case holds a valid ComNum=0, yet a NUL byte makes the whole file count as
// missing, so the default 2 comes back.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileLoad,
    testing::Values(
        LoadCase{"NoFile", std::nullopt, 2}, LoadCase{"NoSection", "[Ports]\nComNum=0\n", 2},
        LoadCase{"NoEntry", "[Com]\nOther=0\n", 2}, LoadCase{"Zero", "[Com]\nComNum=0\n", 0},
        LoadCase{"AnyCase", "[COM]\nCOMNUM = 3\n", 3},
        LoadCase{"OutOfRangeKept", "[Com]\nComNum=7\n", 7},
        LoadCase{"Negative", "[Com]\nComNum=-4\n", -4},
        LoadCase{"TrailingTextIgnored", "[Com]\nComNum=3abc\n", 3},
        LoadCase{"LettersGiveZero", "[Com]\nComNum=abc\n", 0},
        LoadCase{"EmptyGivesZero", "[Com]\nComNum=\n", 0},
        LoadCase{"SaturatesAtIntMax", "[Com]\nComNum=99999999999\n", 2147483647},
        LoadCase{"SaturatesAtIntMin", "[Com]\nComNum=-99999999999\n", -2147483647 - 1},
        LoadCase{"BinaryGarbageIsMissing", std::string("[Com]\nComNum=0\n\0\x01", 18), 2}),
    [](const auto& info) { return info.param.name; });

struct RemoveCase {
  const char* name;
  std::string before;
  bool removed;
  std::string after;
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class IniRemove : public testing::TestWithParam<RemoveCase> {};

// Remove returns whether a line went away, and text() shows what is left of the whole file.
TEST_P(IniRemove, TakesTheOneLineAway) {
  const RemoveCase& c = GetParam();
  IniText ini(c.before);
  EXPECT_EQ(ini.Remove("Ports", "COM3"), c.removed);
  EXPECT_EQ(ini.text(), c.after);
}

// A removed entry takes its own line end with it, names match regardless of case and surrounding
// spaces, a commented line is no entry, and the same key in another section is left alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniRemove,
    testing::Values(
        RemoveCase{"MiddleLineWithItsCrLf",
                   "[Ports]\r\nCOM1=COM7\r\nCOM3=\\\\.\\COM3\r\nCOM4=x\r\n", true,
                   "[Ports]\r\nCOM1=COM7\r\nCOM4=x\r\n"},
        RemoveCase{"LastLineWithoutLineEnd", "[Ports]\nCOM3=/dev/ttyUSB0", true, "[Ports]\n"},
        RemoveCase{"NamesMatchWithoutCase", "[ports]\n  com3 = /x\n[Com]\nComNum=2\n", true,
                   "[ports]\n[Com]\nComNum=2\n"},
        RemoveCase{"OnlyInItsSection", "[Other]\nCOM3=keep\n[Ports]\nCOM1=a\n", false,
                   "[Other]\nCOM3=keep\n[Ports]\nCOM1=a\n"},
        RemoveCase{"ACommentIsNoEntry", "[Ports]\n; COM3=old\n", false, "[Ports]\n; COM3=old\n"},
        RemoveCase{"NoSuchSection", "; nothing\n", false, "; nothing\n"}));

// The newline given to the constructor is used only for text that has none of its own: empty text
// gets CR LF, while text written with LF keeps LF for the lines added to it.
TEST(IniText, ANewTextTakesTheNewlineItIsGivenAndAnOldOneKeepsItsOwn) {
  IniText fresh("", "\r\n");
  fresh.Set("Com", "ComNum", "2");
  EXPECT_EQ(fresh.text(), "[Com]\r\nComNum=2\r\n");
  IniText old("[Ports]\nCOM1=x\n", "\r\n");
  old.Set("Com", "ComNum", "2");
  EXPECT_EQ(old.text(), "[Ports]\nCOM1=x\n[Com]\nComNum=2\n");
}

// Three files that cannot be used: binary bytes, one byte over kMaxSize, and a directory in the
// file's place. Each write must fail and leave what was there untouched.
TEST(ProfileFile, UnusableFilesAreNeverRewritten) {
  test::TempDir dir;
  const std::string binary = dir / "binary.INI";
  const std::string garbage = std::string("\x7f\0ELF\0[Com]\nComNum=1\n", 22);
  WriteFile(binary, garbage);
  EXPECT_FALSE(ProfileFile(binary).WriteInt("Com", "ComNum", 3).ok());
  EXPECT_EQ(ReadFile(binary), garbage);

  const std::string large = dir / "large.INI";
  const std::string big(ProfileFile::kMaxSize + 1, 'x');
  WriteFile(large, big);
  EXPECT_FALSE(ProfileFile(large).WriteInt("Com", "ComNum", 3).ok());
  EXPECT_EQ(ReadFile(large).size(), big.size());

  const std::string directory = dir / "dir.INI";
  std::filesystem::create_directory(directory);
  ProfileFile inTheWay(directory);
  const Result<void> written = inTheWay.WriteInt("Com", "ComNum", 3);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().words, "it is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

using test::AsUserWhomPermissionsStop;

TEST(ProfileFile, FailedSaveLeavesTheOldFileAsItWas) {
  // A directory whose place is taken by a regular file cannot get a temporary file; nor can
  // a read-only one, for anyone but root, so root runs that case as nobody.
  test::TempDir dir;
  // A regular file stands where the profile's directory should be, so nothing can be created
  // inside it.
  const std::string blocker = dir / "not-a-dir";
  WriteFile(blocker, "x");
  ProfileFile blocked(blocker + "/ZalConfig.INI");
  const Result<void> refused = blocked.WriteInt("Com", "ComNum", 1);
  ASSERT_FALSE(refused.ok());
  // The error carries the system's own text for the failure rather than words of the program's.
  EXPECT_EQ(refused.error().words, "Not a directory") << "the system's words for why";
  EXPECT_EQ(ReadFile(blocker), "x");

  const std::string path = dir / "ZalConfig.INI";
  WriteFile(path, "[Com]\nComNum=1\n");
  // A read-only directory stops a temporary file from being created there. Root ignores mode bits,
  // so the write runs as a user whom the mode stops.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_TRUE(AsUserWhomPermissionsStop([&] {
    return !ProfileFile(path).WriteInt("Com", "ComNum", 3).ok();
  })) << "a save into a read-only folder is refused";
  ::chmod(dir.path().c_str(), 0755);
  // The refused save must leave the old profile byte for byte.
  EXPECT_EQ(ReadFile(path), "[Com]\nComNum=1\n");
}

TEST(ProfileFile, SaveCreatesTheDirectoryAndKeepsTheFileMode) {
  test::TempDir dir;
  // Neither a nor b exists yet, so the save must create both.
  const std::string path = dir / "a/b/ZalConfig.INI";
  EXPECT_TRUE(ProfileFile(path).WriteInt("Com", "ComNum", 2).ok());
  EXPECT_EQ(ReadFile(path), "[Com]\nComNum=2\n");

  ::chmod(path.c_str(), 0600);
  // After a chmod to 0600, a second save must keep that mode, and the loop then confirms that only
  // the profile is left in the directory.
  EXPECT_TRUE(ProfileFile(path).WriteInt("Com", "ComNum", 1).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "a/b"))
    EXPECT_EQ(entry.path().filename(), "ZalConfig.INI") << "no temporary file is left behind";
}

TEST(ProfileFile, ALinkedProfileIsRewrittenWhereItLives) {
  test::TempDir dir;
  const std::string real = dir / "real.INI";
  const std::string link = dir / "ZalConfig.INI";
  WriteFile(real, "[Com]\nComNum=1\n");
  std::filesystem::create_symlink(real, link);
  // The write goes to the link's target, and the link itself must remain a link.
  EXPECT_TRUE(ProfileFile(link).WriteInt("Com", "ComNum", 3).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[Com]\nComNum=3\n");
}

// Saves HOME and XDG_CONFIG_HOME before each test and puts them back afterwards, so the test's
// setenv calls do not leak into other tests.
class ProfileLocation : public testing::Test {
 protected:
  void SetUp() override {
    saveXdg_ = Get("XDG_CONFIG_HOME");
    saveHome_ = Get("HOME");
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", saveXdg_);
    Restore("HOME", saveHome_);
  }
  static std::optional<std::string> Get(const char* n) {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Restore(const char* n, const std::optional<std::string>& v) {
    // A variable that was unset is unset again, not set to an empty string.
    v ? ::setenv(n, v->c_str(), 1) : ::unsetenv(n);
  }
  std::optional<std::string> saveXdg_, saveHome_;
};

// Traced: an absolute XDG_CONFIG_HOME gives /cfg/ZalConfig.INI, while an empty, relative or unset
// one falls back to HOME plus /.config. ".INI" is always appended to the given base name.
TEST_F(ProfileLocation, XdgWhenAbsoluteElseHomeConfig) {
  ::setenv("HOME", "/home/tech", 1);
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(ProfilePath("ZalConfig"), "/cfg/ZalConfig.INI");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(ProfilePath("ZalConfig"), "/home/tech/.config/ZalConfig.INI");
  ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
  EXPECT_EQ(ProfilePath("Other"), "/home/tech/.config/Other.INI");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ProfilePath("ZalConfig"), "/home/tech/.config/ZalConfig.INI");
}

}  // namespace
}  // namespace zal
