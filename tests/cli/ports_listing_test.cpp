// zalctl ports on a made-up system: each device with the COM names that stand for it, and
// the COM names that stand for nothing present.
#include "ports_listing.h"

#include <gtest/gtest.h>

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
  std::ofstream(profile) << "[Com]\nComNum=2\n[Ports]\nCOM1=" << root << "/dev/ttyS0\nCOM2=\nCOM3=" << root
                         << "/dev/serial/by-id/" << zal::test::kFtdiAId << "\nCOM4=" << root << "/dev/ttyUSB7\n";

  const PortsListing l = ListPorts(profile, system.Roots());
  EXPECT_EQ(PortsText(l).substr(0, PortsText(l).find("COM names map")),
            "Serial devices:\n"
            "  " + root + "/dev/ttyS0: serial port (serial8250)\n"
            "    stands for COM1\n"
            "    you may open it\n"
            "  " + root + "/dev/ttyUSB0: FTDI FT232R USB UART, serial A10K5B3C (0403:6001, ftdi_sio)\n"
            "    stable name " + root + "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0\n"
            "    stands for COM3\n"
            "    you may open it\n"
            "  " + root + "/dev/ttyUSB1: FTDI FT232R USB UART, serial A10K9Z7Q (0403:6001, ftdi_sio)\n"
            "    stable name " + root + "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K9Z7Q-if00-port0\n"
            "    no COM name stands for it\n"
            "    you may open it\n"
            "COM names that stand for nothing present:\n"
            "  COM2: no device (an empty entry in [Ports])\n"
            "  COM4: " + root + "/dev/ttyUSB7 is not present\n");

  const std::string json = PortsJson(l);
  EXPECT_NE(json.find("{\"path\":\"" + root + "/dev/ttyUSB0\",\"byId\":\"" + root +
                      "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0\",\"driver\":\"ftdi_sio\","
                      "\"vendorId\":\"0403\",\"productId\":\"6001\",\"manufacturer\":\"FTDI\","
                      "\"product\":\"FT232R USB UART\",\"serial\":\"A10K5B3C\",\"comNames\":[\"COM3\"],\"mayOpen\":true}"),
            std::string::npos) << json;
  EXPECT_NE(json.find("\"absent\":[{\"comName\":\"COM2\",\"device\":null},{\"comName\":\"COM4\",\"device\":\"" +
                      root + "/dev/ttyUSB7\"}]"),
            std::string::npos) << json;
  EXPECT_EQ(json.substr(0, 34), "{\"version\":1,\"command\":\"ports\",\"pr");
}

TEST(PortsListing, NoDeviceAtAll) {
  zal::test::TempDir dir;
  FakeSystem system(dir.path());
  const PortsListing l = ListPorts(dir.path().string() + "/none.INI", system.Roots());
  const std::string text = PortsText(l);
  EXPECT_EQ(text.substr(0, text.find('\n')), "No serial devices found: is the adapter plugged in?");
  ASSERT_EQ(l.absent.size(), 4u) << "COM1 to COM4 stand for /dev/ttyS0 to /dev/ttyS3, not in this system";
  EXPECT_EQ(l.absent[3].comName, "COM4");
  EXPECT_EQ(l.absent[3].device, "/dev/ttyS3");
}

}  // namespace
}  // namespace zalctl
