// Devices assigned to COM names during a run: asked before [Ports], written into it at the
// end one line each.
#include "config/port_assignments.h"

#include <gtest/gtest.h>

#include "link/open_failures.h"
#include "platform/profile/profile.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

TEST(PortAssignments, AskedBeforeThePortsSectionAndSavedOneLineEach) {
  test::TempDir dir;
  const std::string path = (dir / "p.INI").string();
  const std::string original =
      "; mine\r\n[Com]\r\nComNum=2\r\n[Ports]\r\nCOM1=/dev/ttyUSB4 ; "
      "old\r\nCOM2=/dev/ttyUSB5\r\n[X]\r\nY=1\r\n";
  test::WriteFile(path, original);
  PortAssignments a;
  a.Assign("COM1", "/dev/serial/by-id/usb-FTDI-if00-port0");
  a.Assign("COM2", "");  // back to the default, where the profile has an entry
  a.Assign("COM4", "");  // back to the default, where it has none
  const PortDeviceResolver resolve = AssignedPortResolver(path, a);
  EXPECT_EQ(resolve("COM1"), "/dev/serial/by-id/usb-FTDI-if00-port0");
  EXPECT_EQ(resolve("COM2"), "/dev/ttyS1");
  EXPECT_EQ(resolve("COM3"), "/dev/ttyS2");
  EXPECT_EQ(resolve("COM4"), "/dev/ttyS3");
  EXPECT_EQ(test::ReadFile(path), original) << "nothing is written before the end";

  ProfileFile profile(path);
  EXPECT_TRUE(a.Save(profile).ok());
  EXPECT_EQ(
      test::ReadFile(path),
      "; mine\r\n[Com]\r\nComNum=2\r\n[Ports]\r\nCOM1=/dev/serial/by-id/usb-FTDI-if00-port0\r\n"
      "[X]\r\nY=1\r\n")
      << "a name taken back to its default loses its entry";
}

// Records every exchange, as an observer installed before the collector would.
struct Counting : IExchangeObserver {
  int seen = 0;
  void OnExchange(const ExchangeRecord&) override { ++seen; }
};

TEST(OpenFailureCollector, CountsTheExchangesThatCouldNotOpenAndPassesEveryOneOn) {
  test::Script script;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  test::RecordingSink sink;
  link.messages = &sink;
  Counting before;
  link.observer = &before;
  std::uint8_t buffer[8] = {};
  {
    OpenFailureCollector collector(link);
    script.response = {0x01, 0x00, 0x00, 0x01};  // an answer of length 0 to command 1
    EXPECT_TRUE(Transact(link, 2, 1, 0, buffer));
    script.openFails = true;
    EXPECT_FALSE(Transact(link, 2, 1, 0, buffer));
    EXPECT_FALSE(Transact(link, 2, 1, 0, buffer));
    EXPECT_EQ(collector.exchanges(), 3);
    EXPECT_EQ(collector.failedOpens(), 2);
    EXPECT_EQ(collector.port(), 2);
    ASSERT_TRUE(collector.lastError());
    EXPECT_EQ(collector.lastError()->failure, OpenFailure::Busy);  // what the scripted port says
  }
  EXPECT_EQ(before.seen, 3);
  EXPECT_EQ(link.observer, &before) << "the previous observer is back";
  EXPECT_TRUE(sink.shown.empty()) << "an exchange that cannot open still says nothing itself";
}

// A port that opens but will not be set up fails in silence too: the collector keeps which
// port and everything it refused over the transfer, apart from the failed opens.
TEST(OpenFailureCollector, CollectsThePortsThatRefusedTheirSettings) {
  test::Script script;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  test::RecordingSink sink;
  link.messages = &sink;
  std::uint8_t buffer[8] = {};
  OpenFailureCollector collector(link);
  script.lineSettingsFail = true;
  EXPECT_FALSE(Transact(link, 1, 1, 0, buffer));
  EXPECT_TRUE(collector.refused().line);
  EXPECT_FALSE(collector.refused().timeouts);
  script.lineSettingsFail = false;
  script.timeoutsFail = true;
  EXPECT_FALSE(Transact(link, 3, 1, 0, buffer));
  script.timeoutsFail = false;
  script.response = {0x01, 0x00, 0x00, 0x01};
  EXPECT_TRUE(Transact(link, 3, 1, 0, buffer));
  EXPECT_EQ(collector.exchanges(), 3);
  EXPECT_EQ(collector.refusals(), 2);
  EXPECT_EQ(collector.failedOpens(), 0);
  EXPECT_EQ(collector.refusingPort(), 3);
  EXPECT_TRUE(collector.refused().line);
  EXPECT_TRUE(collector.refused().timeouts);
  EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
}  // namespace zal
