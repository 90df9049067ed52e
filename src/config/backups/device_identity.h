// The stable identity of a serial device, by which its backups are filed and an undo is
// held to the device it was taken of. zalctl and the program name a device alike, so that
// a backup the program made through a COM name is the one `zalctl -p DEVICE undo` finds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/backups/backup_file.h"

namespace zal {

/// The identity of the device `device` behind the port `portName`: its /dev/serial/by-id/
/// name where it has one, else its canonical path (so that "./tty" in two folders are two
/// devices); on Windows the COM name, upper case, without "\\.\". `portName` itself when
/// the port has no device.
std::string DeviceIdentity(const std::string& portName, const std::optional<std::string>& device);

/// The header of a backup that `maker` takes now of the device `device` behind `portName`:
/// the time, the port, the device as an absolute path, its by-id name and its identity.
/// The firmware revision and what else the maker knows are the caller's to add.
BackupHeader NewBackupHeader(std::string_view maker, const std::string& portName,
                             const std::optional<std::string>& device);

}  // namespace zal
