// The file operations under a profile: reading it whole and replacing it atomically. The
// system's own calls, so that the profile logic above them is the same everywhere.
#pragma once

#include <cstddef>
#include <string>

#include "platform/system/result.h"

namespace zal {

/// The regular file at `path`, read whole. A NotFound error when there is none; another
/// when it is a directory or another non-regular file, larger than `maxSize` or unreadable,
/// in words ("it is a directory", the system's text for an error).
Result<std::string> ReadProfileBytes(const std::string& path, std::size_t maxSize);

/// Replaces the file at `path` by `contents` so that a crash leaves either the old or the
/// new file: a temporary file in the same directory, written and flushed, then renamed over
/// it. The directory is created when missing. `exists`: the file is there and usable, so a
/// profile reached through a link is rewritten where it really lives and its mode is kept.
/// An error says why not, in the system's words for it.
Result<void> ReplaceProfileFile(const std::string& path, const std::string& contents, bool exists);

}  // namespace zal
