// The program's arguments as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace zal {

/// The arguments after the program's name. On Windows they are taken from the wide
/// command line, so that names outside the ANSI code page arrive intact.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace zal
