// The serial devices of the system, found in sysfs and /dev, with the names people
// recognise them by: the stable /dev/serial/by-id/ link, the driver, and for USB adapters
// the maker, product and serial number the adapter reports.
#pragma once

#include <string>
#include <vector>

#include "platform/system/wording.h"

namespace zal {

struct SerialDevice {
  std::string path;  ///< "/dev/ttyUSB0"
  std::string byId;  ///< "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5B3C-if00-port0", or empty
  std::string driver;     ///< "ftdi_sio", "cdc_acm", "serial8250"; empty when sysfs does not tell
  std::string vendorId;   ///< USB adapters: "0403", four hex digits; empty otherwise
  std::string productId;  ///< USB adapters: "6001"
  std::string manufacturer;  ///< as the adapter reports it, "FTDI"; often empty
  std::string product;       ///< "FT232R USB UART"
  std::string serial;        ///< "A10K5B3C"; the one thing that tells two identical adapters apart
  std::string
      friendlyName;  ///< Windows: Device Manager's name, "USB Serial Port (COM7)"; else empty

  /// The path by which the device is best chosen: the by-id link where there is one, since
  /// it names the same adapter after a re-plug in another socket; else the path.
  const std::string& StablePath() const { return byId.empty() ? path : byId; }
  /// One line for people: "/dev/ttyUSB0: FTDI FT232R USB UART, serial A10K5B3C (0403:6001,
  /// ftdi_sio)"; on Windows "USB Serial Port (COM7), FTDI, serial A1B2C3 (0403:6001, FTDIBUS)".
  /// Its own words ("serial port", "serial ...") through `lookUp`; what the system and the
  /// adapter tell stays as they tell it.
  std::string Description(TextLookUp lookUp = nullptr) const;
};

/// Where the system's trees are; tests point them at a made-up system.
struct SystemRoots {
  std::string sys = "/sys";
  std::string dev = "/dev";
};

/// The serial devices: every tty of sysfs's class "tty" that has a device behind it and a
/// node under /dev, except legacy ttyS nodes with no UART (sysfs "type" 0). Where sysfs has
/// no tty class, the /dev nodes ttyUSB*, ttyACM* and ttyS* count. Sorted by name, with
/// numbers in numeric order (ttyS2 before ttyS10).
std::vector<SerialDevice> FindSerialDevices(const SystemRoots& roots = {});

/// The device of `found` that `path` stands for: its path, its by-id link or another link
/// to the same node; nullptr when none.
const SerialDevice* FindDeviceFor(const std::vector<SerialDevice>& found, const std::string& path);

/// True when `path` leads to a terminal's device node, found without opening it (an open
/// raises DTR and RTS): on Linux a character device whose number a tty driver owns
/// (/proc/tty/drivers, or sysfs's tty class), on Windows a COM name the system defines.
bool IsTerminalNode(const std::string& path);

/// True when `path` is one of `found`, or a terminal's node all the same (the pseudo-terminal
/// of a simulated controller, any other tty, is in no list of the system's serial devices).
bool DevicePresent(const std::vector<SerialDevice>& found, const std::string& path);

/// One line per serial device found, as the diagnosis lists them.
std::vector<std::string> SerialDeviceLines(const std::vector<SerialDevice>& devices,
                                           TextLookUp lookUp = nullptr);

}  // namespace zal
