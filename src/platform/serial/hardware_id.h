// What a Windows device instance id or hardware id tells of a USB serial adapter: its
// vendor and product ids and, where the adapter has one, its serial number. Pure text
// work, so that every form is checked on any system.
#pragma once

#include <string>
#include <string_view>

namespace zal {

struct HardwareIdentity {
  std::string vendorId;   ///< four hex digits in lower case, "0403"; empty when none is named
  std::string productId;  ///< "6001"
  std::string serial;     ///< "A1B2C3"; empty when the adapter reports none
};

/// Reads the forms the bus drivers give:
///   USB\VID_0403&PID_6001\A1B2C3          the USB bus: its third part is the serial number,
///   USB\VID_1A86&PID_7523\5&2A1B3C4D&0&2  or, with an '&', an id Windows made up (no serial),
///   USB\VID_0403&PID_6001&REV_0600        a hardware id, which has no third part,
///   FTDIBUS\VID_0403+PID_6001+A1B2C3A\0000  FTDI's own bus: the serial number and the
///                                         letter of the chip's port (A for the first).
/// Anything else gives an empty identity.
HardwareIdentity ParseHardwareId(std::string_view id);

}  // namespace zal
