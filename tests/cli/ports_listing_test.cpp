// zalctl ports on a made-up system: each device with the COM names that stand for it, and
// the COM names that stand for nothing present.
#include "ports_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include <fstream>

#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace zalctl {
namespace {

using zal::test::FakeSystem;

TEST(PortsListing, DevicesWithTheirComNamesAndTheNamesWithNothingBehindThem) {
  zal::test::TempDir dir;
  FakeSystem system(dir.path());
  system.UsbSerial("ttyUSB0", "ftdi_sio", zal::test::kFtdiA, zal::test::kFtdiAId);
  system.UsbSerial("ttyUSB1", "ftdi_sio", zal::test::kFtdiB, zal::test::kFtdiBId);
  system.Uart("ttyS0", 4);
  const std::string root = dir.path().string();
  const std::string profile = root + "/ZalConfig.INI";
  // COM1 by its plain path, COM2 empty, COM3 by the stable name of the first adapter,
  // COM4 an adapter that is not plugged in.
  std::ofstream(profile) << "[Com]\nComNum=2\n[Ports]\nCOM1=" << root
                         << "/dev/ttyS0\nCOM2=\nCOM3=" << root << "/dev/serial/by-id/"
                         << zal::test::kFtdiAId << "\nCOM4=" << root << "/dev/ttyUSB7\n";

  const PortsListing l = ListPorts(profile, system.Roots());
  EXPECT_EQ(PortsText(l).substr(0, PortsText(l).find("COM names map")),
            "Serial devices:\n"
            "  " +
                root +
                "/dev/ttyS0: serial port (serial8250)\n"
                "    stands for COM1\n"
                "    you may open it\n"
                "  " +
                root +
                "/dev/ttyUSB0: FTDI FT232R USB UART, serial A10K5B3C (0403:6001, ftdi_sio)\n"
                "    stable name " +
                root +
                "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0\n"
                "    stands for COM3\n"
                "    you may open it\n"
                "  " +
                root +
                "/dev/ttyUSB1: FTDI FT232R USB UART, serial A10K9Z7Q (0403:6001, ftdi_sio)\n"
                "    stable name " +
                root +
                "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K9Z7Q-if00-port0\n"
                "    no COM name stands for it\n"
                "    you may open it\n"
                "COM names that stand for nothing present:\n"
                "  COM2: no device (an empty entry in [Ports])\n"
                "  COM4: " +
                root + "/dev/ttyUSB7 is not present\n");

  const std::string json = PortsJson(l);
  EXPECT_NE(
      json.find("{\"path\":\"" + root + "/dev/ttyUSB0\",\"byId\":\"" + root +
                "/dev/serial/by-id/"
                "usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0\",\"driver\":\"ftdi_sio\","
                "\"vendorId\":\"0403\",\"productId\":\"6001\",\"manufacturer\":\"FTDI\","
                "\"product\":\"FT232R USB UART\",\"serial\":\"A10K5B3C\",\"friendlyName\":null,"
                "\"comNames\":[\"COM3\"],\"mayOpen\":true,\"listed\":true}"),
      std::string::npos)
      << json;
  EXPECT_NE(
      json.find(
          "\"absent\":[{\"comName\":\"COM2\",\"device\":null},{\"comName\":\"COM4\",\"device\":\"" +
          root + "/dev/ttyUSB7\"}]"),
      std::string::npos)
      << json;
  EXPECT_EQ(json.substr(0, 34), "{\"version\":2,\"command\":\"ports\",\"pr");
}

TEST(PortsListing, NoDeviceAtAll) {
  zal::test::TempDir dir;
  FakeSystem system(dir.path());
  // The built-in /dev/ttyS0 to /dev/ttyS3 may exist on the machine that runs the test.
  const std::string profile = dir.path().string() + "/ZalConfig.INI";
  std::ofstream(profile) << "[Ports]\nCOM1=" << dir.path().string()
                         << "/dev/ttyS0\nCOM2=\nCOM3=\nCOM4=" << dir.path().string()
                         << "/dev/ttyS3\n";
  const PortsListing l = ListPorts(profile, system.Roots());
  const std::string text = PortsText(l);
  EXPECT_EQ(text.substr(0, text.find('\n')), "No serial devices found: is the adapter plugged in?");
  ASSERT_EQ(l.absent.size(), 4u);
  EXPECT_EQ(l.absent[3].comName, "COM4");
  EXPECT_EQ(l.absent[3].device, dir.path().string() + "/dev/ttyS3");
}

// Present is a terminal's device node, found without opening it: a pseudo-terminal behind a
// link (as zalsim makes one) is present though no serial family lists it; a character
// device that is no terminal, a file and a missing path are not.
TEST(PortsListing, ATerminalThatNoFamilyListsIsPresent) {
  zal::test::TempDir dir;
  FakeSystem system(dir.path());
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string root = dir.path().string();
  const std::string link = root + "/ttyZAL";
  std::filesystem::create_symlink(::ptsname(master), link);
  const std::string file = root + "/file";
  std::ofstream(file) << "x";
  const std::string profile = root + "/ZalConfig.INI";
  std::ofstream(profile) << "[Ports]\nCOM1=/dev/null\nCOM2=" << file << "\nCOM3=" << link
                         << "\nCOM4=" << root << "/missing\n";

  const PortsListing l = ListPorts(profile, system.Roots());
  const std::string text = PortsText(l);
  EXPECT_EQ(text.substr(0, text.find("COM names map")),
            "Serial devices:\n"
            "  " +
                link +
                ": a terminal device of no known serial family\n"
                "    stands for COM3\n"
                "    you may open it\n"
                "COM names that stand for nothing present:\n"
                "  COM1: /dev/null is not present\n"
                "  COM2: " +
                file +
                " is not present\n"
                "  COM4: " +
                root + "/missing is not present\n");
  EXPECT_NE(PortsJson(l).find("{\"path\":\"" + link + "\",\"byId\":null,\"driver\":null,"),
            std::string::npos);
  EXPECT_NE(PortsJson(l).find("\"comNames\":[\"COM3\"],\"mayOpen\":true,\"listed\":false}"),
            std::string::npos)
      << PortsJson(l);
  ::close(master);
}

}  // namespace
}  // namespace zalctl
