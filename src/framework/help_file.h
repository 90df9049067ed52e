// Where the program's HTML manual is: plain file-system look-ups, no window system.
#pragma once

#include <optional>
#include <string>

namespace zal {

/// Where the manual `helpName` of the executable `exePath` is: beside the executable (the
/// build puts it there) or in ../share/zalconfig/ relative to it (where it is installed).
/// nullopt when it is in neither.
std::optional<std::string> FindHelpFile(const std::string& exePath, const std::string& helpName);

}  // namespace zal
