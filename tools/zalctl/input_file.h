// The input files of write, verify and undo: a configuration file, or standard input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "job.h"
#include "platform/system/result.h"

namespace zalctl {

/// The text of FILE, or of standard input for "-"; an error that says why when it cannot be
/// used.
zal::Result<std::string> ReadInput(const std::string& file);

/// The one argument of write and verify, a file or "-", into `options`.
zal::Result<void> TakeOneFile(const std::string& command, const std::vector<std::string>& words,
                              Options& options);

/// write and verify: the configuration file of the job's options, read and parsed into the
/// job; an exit status (after saying why) when it cannot be used. `verb` is what is done
/// with its values ("write", "compare").
std::optional<int> TakeConfigFile(Job& job, const char* verb);

}  // namespace zalctl
