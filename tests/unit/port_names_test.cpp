#include "platform/port_names.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "port_name_cases.h"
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

TEST(PortDevices, ResolverReadsTheProfileAtEveryCall) {
  test::TempDir dir;
  const PortDeviceResolver resolve = ProfilePortResolver(dir / "p.INI");
  EXPECT_EQ(resolve("COM1"), "/dev/ttyS0");
  test::WriteFile(dir / "p.INI", "[Ports]\nCOM1=/dev/pts/9\n");
  EXPECT_EQ(resolve("COM1"), "/dev/pts/9");
}

}  // namespace
}  // namespace zal
