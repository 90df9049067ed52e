// A backup: the [ZAL] configuration text of what a device held before a write, with
// comment lines in front that say when it was taken, on which port and device, with which
// firmware, and which values came from an answer shorter than the parameter.
//
//   ; zalctl backup: the device's configuration before a write
//   ; Taken: 2026-12-17T14:50:03.123456Z
//   ; Port: COM3
//   ; Device: /dev/ttyUSB0
//   ; Stable name: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0
//   ; Firmware: 9
//   ; Short answer: BootTime (2 of 4 bytes); undo writes it only when named
//   [ZAL]
//   FirmwareRev=9
//   ...
//
// Any program that reads the configuration text reads a backup as a plain [ZAL] file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "config/command_table.h"
#include "config/config_text.h"
#include "config/parameter_values.h"

namespace zalctl {

/// The payload length of an answer that was shorter than its parameter.
struct ShortRead {
  std::size_t length = 0;
};

struct BackupHeader {
  std::string taken;       ///< UTC, ISO 8601 to the microsecond
  std::string port;        ///< as zalctl names it: "COM3" or the device path given
  std::string device;      ///< the device path behind the port; empty when unknown
  std::string stableName;  ///< its /dev/serial/by-id/ name; empty when it has none
  std::optional<std::uint8_t> firmware;
  std::array<std::optional<ShortRead>, zal::kParameterCount> shortReads{};
};

struct Backup {
  BackupHeader header;
  zal::ConfigText values;
};

/// The text of a backup of `values` (all twelve, in transfer order).
std::string FormatBackup(const BackupHeader& header, const zal::ParameterValues& values);

/// Reads a backup; `source` names it in messages. The comment lines are read where they
/// are a backup's, and any other [ZAL] file is a backup of nobody knows what (its header
/// empty): undo then has no firmware to check.
std::variant<Backup, zal::TextError> ParseBackup(std::string_view text, std::string_view source);

/// The time now as a backup records it.
std::string TimeStampNow();

}  // namespace zalctl
