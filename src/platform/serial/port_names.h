// Port names and the devices behind them.
//
// Port index i is the port named "COM<i+1>". Its device is the entry of that name in the
// profile's [Ports] section when there is one (COM1=/dev/ttyUSB0), otherwise the system's
// own: /dev/ttyS<i> on Linux, the port COM<i+1> itself on Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zal {

class ProfileFile;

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

/// The device of `name`: its [Ports] entry in `profile` (when given and present), else
/// /dev/ttyS<index> (on Windows "\\.\COM<index+1>", and an entry such as "COM7" is taken
/// through the device namespace as well). A negative index, a name not of the COMn form or
/// an empty entry has none.
std::optional<std::string> ResolvePortDevice(const std::string& name, const ProfileFile* profile);

/// A resolver for the [Ports] of the profile at `profilePath`. Every call looks at the file
/// (stat: which file, its type, size and times) and reads it again only when it has changed
/// since the last read, so that a changed entry takes effect with the next exchange while an
/// unchanged profile is not opened at all. The resolver and its copies share what they have
/// read, and may be called from several threads.
PortDeviceResolver ProfilePortResolver(std::string profilePath);

}  // namespace zal
