#include "config/ports_section.h"
#include "platform/serial/port_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/profile/profile.h"
#include "port_name_cases.h"
#include "support/as_nobody.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

TEST(PortNames, ComFollowedByIndexPlusOneForEveryInt) {
  for (const test::PortNameCase& c : test::kPortNameCases) EXPECT_EQ(PortName(c.index), c.name);
}

TEST(PortNames, NamesMapBackToTheirIndex) {
  for (const test::PortNameCase& c : test::kPortNameCases)
    EXPECT_EQ(PortIndexFromName(c.name), c.index) << c.name;
  EXPECT_EQ(PortIndexFromName("com2"), 1);
  for (const char* bad : {"COM", "COMx", "COM1x", "TTY1", "COM99999999999", "/dev/ttyS0"})
    EXPECT_EQ(PortIndexFromName(bad), std::nullopt) << bad;
}

TEST(PortDevices, PortsSectionFirstThenTtyS) {
  test::TempDir dir;
  test::WriteFile(dir / "p.INI", "[ports]\ncom1 = /dev/ttyUSB0\nCOM3=\nCOM0=/dev/ttyS9\n");
  const ProfileFile profile(dir / "p.INI");
  EXPECT_EQ(ResolvePortDevice("COM1", &profile), "/dev/ttyUSB0");
  EXPECT_EQ(ResolvePortDevice("COM2", &profile), "/dev/ttyS1");
  EXPECT_EQ(ResolvePortDevice("COM3", &profile), std::nullopt) << "an empty entry has no device";
  EXPECT_EQ(ResolvePortDevice("COM0", &profile), std::nullopt) << "a negative index has none";
  EXPECT_EQ(ResolvePortDevice("COM2147483648", nullptr), "/dev/ttyS2147483647");
  EXPECT_EQ(ResolvePortDevice("LPT1", nullptr), std::nullopt);
}

// A resolver reads the profile again whenever the file has changed in any way a program or
// an editor changes it, and keeps what it read while the file stays as it was.
TEST(PortDevices, ResolverFollowsEveryChangeOfTheProfile) {
  test::TempDir dir;
  const std::string path = dir / "p.INI";
  const PortDeviceResolver resolve = ProfilePortResolver(path);
  const PortDeviceResolver copy = resolve;
  // Rewritten where it lies, the same number of bytes, its modification time a second later:
  // only the time tells that the file changed.
  const auto rewriteInPlace = [&](const std::string& text) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    test::WriteFile(path, text);
    const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
  };

  EXPECT_EQ(resolve("COM1"), "/dev/ttyS0") << "no profile yet";
  test::WriteFile(path, "[Ports]\nCOM1=/dev/pts/1\n");
  EXPECT_EQ(resolve("COM1"), "/dev/pts/1") << "created";
  EXPECT_EQ(resolve("COM2"), "/dev/ttyS1") << "a name without an entry";
  rewriteInPlace("[Ports]\nCOM1=/dev/pts/2\n");
  EXPECT_EQ(resolve("COM1"), "/dev/pts/2") << "rewritten in place";
  EXPECT_EQ(copy("COM1"), "/dev/pts/2") << "a copy of the resolver";
  ASSERT_TRUE(ProfileFile(path).WriteString("Ports", "COM2", "/dev/pts/3").ok());
  EXPECT_EQ(resolve("COM2"), "/dev/pts/3") << "replaced by a new file";
  EXPECT_EQ(resolve("COM1"), "/dev/pts/2");
  // Root reads any file: the unreadable profile is read by a user whom its mode stops, who
  // can reach its folder.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_TRUE(test::AsUserWhomPermissionsStop([&] { return resolve("COM1") == "/dev/pts/2"; }))
      << "readable to that user while its mode lets everyone read";
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_TRUE(test::AsUserWhomPermissionsStop([&] { return resolve("COM1") == "/dev/ttyS0"; }))
      << "no longer readable";
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(resolve("COM1"), "/dev/pts/2") << "readable again";
  std::filesystem::remove(path);
  EXPECT_EQ(resolve("COM1"), "/dev/ttyS0") << "removed";
}

}  // namespace
}  // namespace zal
