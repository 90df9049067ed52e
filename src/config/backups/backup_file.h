// A backup: the [ZAL] configuration text of what a device held before a write, with
// comment lines in front that say who made it, when, in which order, on which port and
// device, with which firmware, and which values came from an answer shorter than the
// parameter, and a comment line at the end that marks it whole.
//
//   ; zalctl backup: the device's configuration before a write
//   ; Taken: 2026-12-17T14:50:03.123456Z
//   ; Sequence: 7
//   ; Port: "COM3"
//   ; Device: "/dev/ttyUSB0"
//   ; Stable name: "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0"
//   ; Identity: "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0"
//   ; Firmware: 9
//   ; Short answer: BootTime (2 of 4 bytes); undo writes it only when named
//   [ZAL]
//   FirmwareRev=9
//   ...
//   ; End of backup: 12 values
//
// The names are quoted ("\n", "\"", "\\", "\xHH" for other control characters), so that no
// name can end a comment line. A revision that could not be read is "; Firmware: unknown"
// and the section has no FirmwareRev line. The backup that undo takes of what it is about
// to overwrite says so: "; Before undo of: "<file put back>"".
//
// Any program that reads the configuration text reads a backup as a plain [ZAL] file.
// Nothing here is zalctl's own: the program keeps the same files.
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
#include "platform/system/text.h"

namespace zal {

/// The payload length of an answer that was shorter than its parameter.
struct ShortRead {
  std::size_t length = 0;
};

/// The makers of backups, as their first line names them.
inline constexpr std::string_view kBackupMakers[] = {"zalctl", "ZalConfig"};

struct BackupHeader {
  std::string maker;           ///< "zalctl" or "ZalConfig"; empty in a file neither made
  std::string taken;           ///< UTC, ISO 8601 to the microsecond
  std::uint64_t sequence = 0;  ///< one more than the newest backup of the device had
  std::string port;            ///< as zalctl names it: "COM3" or the device path given
  std::string device;          ///< the device path behind the port; empty when unknown
  std::string stableName;      ///< its /dev/serial/by-id/ name; empty when it has none
  std::string identity;        ///< the device's stable identity, under which it is filed
  std::optional<std::uint8_t> firmware;
  bool firmwareUnknown = false;  ///< recorded: the revision could not be read
  std::string beforeUndoOf;      ///< the backup an undo was putting back when it took this one
  std::array<std::optional<ShortRead>, kParameterCount> shortReads{};
  /// Read back only: the end line is there and counts the values the section has.
  bool complete = false;
};

struct Backup {
  BackupHeader header;
  ConfigText values;
};

/// The text of a backup of `values` (all twelve, in transfer order), made by `header.maker`.
std::string FormatBackup(const BackupHeader& header, const ParameterValues& values);

/// What the comment lines of `text` say, as far as they go: of a file cut short, or one
/// whose section does not parse, too. Its maker is empty unless the first line names one.
BackupHeader ReadBackupHeader(std::string_view text);

/// Reads a backup; `source` names it in messages. The comment lines are read where they
/// are a backup's, and any other [ZAL] file is a backup of nobody knows what (its header
/// empty): undo then has no firmware to check.
Result<Backup> ParseBackup(std::string_view text, std::string_view source);

/// Whether `readBack`, the text of a backup just saved, is `written`, the bytes that were
/// saved, and a whole backup of `values` with `header`; an error (Io) saying which it is not.
Result<void> CheckReadBack(std::string_view readBack, std::string_view written,
                           const BackupHeader& header, const ParameterValues& values);

/// The time now as a backup records it.
std::string TimeStampNow();

}  // namespace zal
