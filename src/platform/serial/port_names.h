// Port names: "COMn" and the system's own device of each.
//
// Port index i is the port named "COM<i+1>"; its system device is /dev/ttyS<i> on Linux,
// the port COM<i+1> itself on Windows. Which device a name stands for in the program (the
// profile's [Ports] section, the devices assigned in Communication Setup) is
// config/ports_section.h's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zal {

/// "COM" followed by index + 1, for every int (no overflow: INT_MAX gives COM2147483648).
std::string PortName(int index);

/// The index a "COMn" name stands for (matched without regard to case); nullopt when the
/// name is not of that form or its index does not fit an int.
std::optional<int> PortIndexFromName(std::string_view name);

/// Maps a port name to the device path to open; nullopt when the name has no device.
using PortDeviceResolver = std::function<std::optional<std::string>(const std::string& name)>;

/// True when a port is given as a device path rather than a COMn name: it holds a slash
/// (and on Windows a backslash or a colon: "\\.\COM12", "COM3:").
bool IsDevicePath(std::string_view port);

/// A device path of this system, for examples in messages.
#ifdef _WIN32
inline constexpr const char* kDevicePathExample = R"(\\.\COM12)";
#else
inline constexpr const char* kDevicePathExample = "/dev/ttyUSB0";
#endif

/// A Windows device name in the device namespace: "COM10" gives "\\.\COM10", which opens
/// the port (a bare "COM10" names a file). A path (with a backslash, slash or colon) stays
/// as it is.
std::string Win32DevicePath(std::string_view device);

/// The system's device for port index `index` (not negative): /dev/ttyS<index>, on Windows
/// "\\.\COM<index+1>".
std::string SystemPortDevice(int index);

/// A device as a profile names it, made ready to open: on Windows "COM7" is taken through
/// the device namespace; elsewhere it stays as it is.
std::string DeviceToOpen(const std::string& entry);

}  // namespace zal
