// Where the running program's executable lives.
#pragma once

#include <string>

namespace zal {

/// The full path of the running process's executable; empty when the system cannot say.
std::string RunningExecutablePath();

}  // namespace zal
