// A made-up system for the serial device list: sysfs and /dev laid out in a scratch folder
// the way the kernel and udev lay them out, one device at a time.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serial/serial_devices.h"

namespace zal::test {
namespace fs = std::filesystem;

// A system with no devices yet; each call adds one the way the kernel and udev show it.
class FakeSystem {
 public:
  /// The system's trees go under `root`, which the caller owns.
  explicit FakeSystem(std::filesystem::path root) : root_(std::move(root)) {
    fs::create_directories(sys() / "class" / "tty");
    fs::create_directories(dev() / "serial" / "by-id");
    // A virtual console: a tty of the class with no device behind it.
    Tty(sys() / "devices/virtual/tty/tty1", "tty1");
  }
  SystemRoots Roots() const { return {sys().string(), dev().string()}; }
  std::string Dev(const std::string& name) const { return (dev() / name).string(); }

  struct Usb {
    std::string port;  // USB topology: "1-1"
    std::string vid, pid, manufacturer, product, serial;
  };

  // A USB-serial converter (ftdi_sio, pl2303, ch341): the tty hangs from a usb-serial port.
  void UsbSerial(const std::string& name, const std::string& driver, const Usb& usb,
                 const std::string& byId) {
    const fs::path iface = UsbDevice(usb) / (usb.port + ":1.0");
    const fs::path port = iface / name;
    fs::create_directories(port);
    fs::create_directory_symlink(fs::relative(sys() / "bus/usb-serial/drivers" / driver, port),
                                 port / "driver");
    fs::create_directories(sys() / "bus/usb-serial/drivers" / driver);
    Tty(port / "tty" / name, name, port);
    ByIdLink(byId, name);
  }

  // A CDC-ACM device: the tty hangs from the USB interface itself.
  void Acm(const std::string& name, const Usb& usb, const std::string& byId) {
    const fs::path iface = UsbDevice(usb) / (usb.port + ":1.0");
    fs::create_directories(iface);
    fs::create_directories(sys() / "bus/usb/drivers/cdc_acm");
    fs::create_directory_symlink(fs::relative(sys() / "bus/usb/drivers/cdc_acm", iface),
                                 iface / "driver");
    Tty(iface / "tty" / name, name, iface);
    ByIdLink(byId, name);
  }

  // A legacy 8250 port; type 0 means there is no UART behind the node.
  void Uart(const std::string& name, int type) {
    const fs::path platform = sys() / "devices/platform/serial8250";
    if (!fs::exists(platform)) {
      fs::create_directories(platform);
      fs::create_directories(sys() / "bus/platform/drivers/serial8250");
      fs::create_directory_symlink(
          fs::relative(sys() / "bus/platform/drivers/serial8250", platform), platform / "driver");
    }
    const fs::path tty = platform / "tty" / name;
    Tty(tty, name, platform);
    Write(tty / "type", std::to_string(type) + "\n");
  }

  // The adapter pulled: udev takes its link and node away, the kernel its class entry.
  void Unplug(const std::string& name, const std::string& byId) {
    if (!byId.empty()) fs::remove(dev() / "serial/by-id" / byId);
    fs::remove(dev() / name);
    fs::remove(sys() / "class/tty" / name);
  }

 private:
  fs::path sys() const { return root_ / "sys"; }
  fs::path dev() const { return root_ / "dev"; }

  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path UsbDevice(const Usb& u) {
    const fs::path d = sys() / "devices/pci0000:00/0000:00:14.0/usb1" / u.port;
    fs::create_directories(d);
    auto put = [&](const char* file, const std::string& v) {
      if (!v.empty()) Write(d / file, v + "\n");
    };
    put("idVendor", u.vid);
    put("idProduct", u.pid);
    put("manufacturer", u.manufacturer);
    put("product", u.product);
    put("serial", u.serial);
    return d;
  }

  // The class entry, the device link (when there is a device) and the /dev node.
  void Tty(const fs::path& dir, const std::string& name, const fs::path& device = {}) {
    fs::create_directories(dir);
    Write(dir / "dev", "188:0\n");
    if (!device.empty()) fs::create_directory_symlink(fs::relative(device, dir), dir / "device");
    fs::create_directory_symlink(fs::relative(dir, sys() / "class/tty"),
                                 sys() / "class/tty" / name);
    Write(dev() / name, "");
  }

  void ByIdLink(const std::string& byId, const std::string& name) {
    if (!byId.empty()) fs::create_symlink("../../" + name, dev() / "serial/by-id" / byId);
  }

  fs::path root_;
};

// Devices that several tests use: two identical FTDI adapters told apart by serial number.
inline const FakeSystem::Usb kFtdiA{"1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A10K5B3C"};
inline const FakeSystem::Usb kFtdiB{"1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A10K9Z7Q"};
inline const char* const kFtdiAId = "usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0";
inline const char* const kFtdiBId = "usb-FTDI_FT232R_USB_UART_A10K9Z7Q-if00-port0";

}  // namespace zal::test
