// The serial device list, run on made-up systems laid out as sysfs and udev lay them out.
#include "platform/serial/serial_devices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace zal {
namespace {
namespace fs = std::filesystem;
using test::FakeSystem;
using test::kFtdiA;
using test::kFtdiAId;
using test::kFtdiB;
using test::kFtdiBId;

// The values one found device must have, compared field by field. byId is the link's name under
// serial/by-id, and it is empty where the device has no such link.
struct Expected {
  std::string name, byId, driver, vid, pid, manufacturer, product, serial;
};

// A label for SCOPED_TRACE, a function that lays out the fake system, and the devices expected, in
// the order FindSerialDevices must return them.
struct SystemCase {
  const char* what;
  void (*build)(FakeSystem&);
  std::vector<Expected> devices;
};

const SystemCase kSystems[] = {
    {"an FTDI adapter",
     [](FakeSystem& s) { s.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId); },
     {{"ttyUSB0", kFtdiAId, "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A10K5B3C"}}},
    {"a PL2303 with no serial number",
     [](FakeSystem& s) {
       // An adapter with an empty serial number still has a by-id link, and its serial is expected
       // to stay empty.
       s.UsbSerial("ttyUSB0", "pl2303",
                   {"3-4", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", ""},
                   "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0");
     },
     {{"ttyUSB0", "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "pl2303", "067b",
       "2303", "Prolific Technology Inc.", "USB-Serial Controller", ""}}},
    {"a CH340 that names no maker",
     [](FakeSystem& s) {
       // With no manufacturer given, the device is still found, and its manufacturer is expected
       // to be empty.
       s.UsbSerial("ttyUSB0", "ch341", {"1-3", "1a86", "7523", "", "USB Serial", ""},
                   "usb-1a86_USB_Serial-if00-port0");
     },
     {{"ttyUSB0", "usb-1a86_USB_Serial-if00-port0", "ch341", "1a86", "7523", "", "USB Serial",
       ""}}},
    {"a CDC-ACM device",
     [](FakeSystem& s) {
       s.Acm("ttyACM0",
             {"2-1", "2341", "0043", "Arduino (www.arduino.cc)", "Arduino Uno", "85739313"},
             "usb-Arduino__www.arduino.cc__Arduino_Uno_85739313-if00");
     },
     {{"ttyACM0", "usb-Arduino__www.arduino.cc__Arduino_Uno_85739313-if00", "cdc_acm", "2341",
       "0043", "Arduino (www.arduino.cc)", "Arduino Uno", "85739313"}}},
    {"two identical adapters told apart by serial number",
     [](FakeSystem& s) {
       // ttyUSB1 is made before ttyUSB0, yet the expected list starts with ttyUSB0, so the order
       // must come from the names and not from creation.
       s.UsbSerial("ttyUSB1", "ftdi_sio", kFtdiB, kFtdiBId);
       s.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
     },
     {{"ttyUSB0", kFtdiAId, "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A10K5B3C"},
      {"ttyUSB1", kFtdiBId, "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A10K9Z7Q"}}},
    {"ttyS nodes with and without a UART, in numeric order",
     [](FakeSystem& s) {
       // The nodes are made out of order: ttyS10 comes first. The expected order is ttyS0, ttyS2,
       // ttyS10, which is numeric, since text order would put ttyS10 before ttyS2. The node made
       // with 0 is expected to be left out.
       s.Uart("ttyS10", 4);
       s.Uart("ttyS0", 4);
       s.Uart("ttyS1", 0);
       s.Uart("ttyS2", 4);
     },
     {{"ttyS0", "", "serial8250", "", "", "", "", ""},
      {"ttyS2", "", "serial8250", "", "", "", "", ""},
      {"ttyS10", "", "serial8250", "", "", "", "", ""}}},
    {"no serial device at all", [](FakeSystem&) {}, {}},
};

TEST(SerialDevices, FoundOnEachMadeUpSystem) {
  for (const SystemCase& c : kSystems) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh directory, so no case sees another's nodes.
    test::TempDir dir;
    FakeSystem system(dir.path());
    c.build(system);
    const std::vector<SerialDevice> found = FindSerialDevices(system.Roots());
    // Asserting the count first keeps the loop below from indexing past either list.
    ASSERT_EQ(found.size(), c.devices.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected& e = c.devices[i];
      const SerialDevice& d = found[i];
      EXPECT_EQ(d.path, system.Dev(e.name));
      // An empty expected link stays empty instead of becoming a path under the fake dev
      // directory.
      EXPECT_EQ(d.byId, e.byId.empty() ? "" : system.Dev("serial/by-id/" + e.byId));
      EXPECT_EQ(d.driver, e.driver);
      EXPECT_EQ(d.vendorId, e.vid);
      EXPECT_EQ(d.productId, e.pid);
      EXPECT_EQ(d.manufacturer, e.manufacturer);
      EXPECT_EQ(d.product, e.product);
      EXPECT_EQ(d.serial, e.serial);
    }
  }
}

TEST(SerialDevices, APathFindsItsDeviceThroughAnyOfItsNames) {
  test::TempDir dir;
  FakeSystem system(dir.path());
  system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
  system.UsbSerial("ttyUSB1", "ftdi_sio", kFtdiB, kFtdiBId);
  const std::vector<SerialDevice> found = FindSerialDevices(system.Roots());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(FindDeviceFor(found, system.Dev("ttyUSB1")), &found[1]);
  EXPECT_EQ(FindDeviceFor(found, system.Dev(std::string("serial/by-id/") + kFtdiAId)), &found[0]);
  // The user's link is relative and points at ttyUSB1, so the lookup must resolve links rather
  // than compare path text.
  fs::create_symlink("ttyUSB1", system.Dev("zal"));  // a link of the user's own
  EXPECT_EQ(FindDeviceFor(found, system.Dev("zal")), &found[1]);
  // A path that names no found device gives nullptr.
  EXPECT_EQ(FindDeviceFor(found, system.Dev("ttyUSB7")), nullptr);
  // The stable path prefers the by-id link over the kernel name.
  EXPECT_EQ(found[0].StablePath(), system.Dev(std::string("serial/by-id/") + kFtdiAId));
}

TEST(SerialDevices, DescriptionsNameWhatPeopleRecognise) {
  SerialDevice ftdi{"/dev/ttyUSB0", "",     "ftdi_sio",        "0403",
                    "6001",         "FTDI", "FT232R USB UART", "A10K5B3C"};
  EXPECT_EQ(ftdi.Description(),
            "/dev/ttyUSB0: FTDI FT232R USB UART, serial A10K5B3C (0403:6001, ftdi_sio)");
  SerialDevice ch340{"/dev/ttyUSB1", "", "ch341", "1a86", "7523", "", "", ""};
  // With neither maker nor product known, a generic adapter name stands in, followed by the ids
  // and the driver.
  EXPECT_EQ(ch340.Description(), "/dev/ttyUSB1: USB serial adapter (1a86:7523, ch341)");
  SerialDevice uart{"/dev/ttyS0", "", "serial8250", "", "", "", "", ""};
  // With no ids either, only the driver is shown in brackets.
  EXPECT_EQ(uart.Description(), "/dev/ttyS0: serial port (serial8250)");
  // Windows: Device Manager's name leads, and the description it begins with is not repeated.
  SerialDevice com7{"COM7",
                    "",
                    "FTDIBUS",
                    "0403",
                    "6001",
                    "FTDI",
                    "USB Serial Port",
                    "A1B2C3",
                    "USB Serial Port (COM7)"};
  // The ninth field leads. The product is dropped because that name already begins with it.
  EXPECT_EQ(com7.Description(), "USB Serial Port (COM7), FTDI, serial A1B2C3 (0403:6001, FTDIBUS)");
  SerialDevice renamed{
      "COM9", "", "usbser", "2341", "0043", "Microsoft", "USB Serial Device", "", "Arduino Uno"};
  // Here the leading name does not begin with the product, so the manufacturer and the product
  // both follow it.
  EXPECT_EQ(renamed.Description(),
            "COM9: Arduino Uno, Microsoft USB Serial Device (2341:0043, usbser)");
}

TEST(SerialDevices, WithoutSysfsTheDevNodesCount) {
  test::TempDir dir;
  // Without a sys directory, the dev nodes alone are listed, and empty files are enough because
  // only their names count.
  fs::create_directories(dir.path() / "dev");
  for (const char* n : {"ttyUSB0", "ttyS0", "tty1", "ttyACM3", "ttyUSB"})
    test::WriteFile(dir / ("dev/" + std::string(n)), "");
  std::vector<std::string> paths;
  for (const SerialDevice& d :
       FindSerialDevices({(dir / "nosys").string(), (dir / "dev").string()}))
    paths.push_back(d.path);
  // tty1 and the bare ttyUSB are left out, and the rest come back sorted by name.
  EXPECT_EQ(paths,
            (std::vector<std::string>{(dir / "dev/ttyACM3").string(), (dir / "dev/ttyS0").string(),
                                      (dir / "dev/ttyUSB0").string()}));
}

}  // namespace
}  // namespace zal
