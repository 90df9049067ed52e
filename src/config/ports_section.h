// The program's [Ports] section: which device each COMn name stands for.
#pragma once

#include <optional>
#include <string>

#include "platform/serial/port_names.h"

namespace zal {

class ProfileFile;

/// The device of `name`: its [Ports] entry in `profile` (when given and present), else
/// the system's (SystemPortDevice). On Windows an entry such as "COM7" is taken through
/// the device namespace as well. A negative index, a name not of the COMn form or an empty
/// entry has none.
std::optional<std::string> ResolvePortDevice(const std::string& name, const ProfileFile* profile);

/// A resolver for the [Ports] of the profile at `profilePath`. Every call looks at the file
/// (its stamp: which file, its type, size and times) and reads it again only when it has
/// changed since the last read, so that a changed entry takes effect with the next exchange
/// while an unchanged profile is not opened at all. The resolver and its copies share what
/// they have read, and may be called from several threads.
PortDeviceResolver ProfilePortResolver(std::string profilePath);

}  // namespace zal
