// The whole of zalctl behind its command line, so that tests can run it in-process too.
#pragma once

#include <string>
#include <vector>

namespace zalctl {

/// Runs zalctl with `args` (without the program name) and returns its exit status.
/// Reports go to standard output, messages, progress and the trace to standard error.
int Main(const std::vector<std::string>& args);

}  // namespace zalctl
