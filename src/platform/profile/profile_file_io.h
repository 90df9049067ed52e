// The file operations under a profile: reading it whole and replacing it atomically. The
// system's own calls, so that the profile logic above them is the same everywhere.
#pragma once

#include <cstddef>
#include <string>

namespace zal {

enum class ProfileFileState { Missing, Usable, Unusable };

/// Reads the regular file at `path` whole into `text`. Unusable when it is a directory or
/// another non-regular file, larger than `maxSize` or unreadable; `problem` (when given)
/// then says why in words ("it is a directory", the system's text for an error), and is
/// emptied otherwise.
ProfileFileState ReadProfileBytes(const std::string& path, std::size_t maxSize, std::string& text,
                                  std::string* problem);

/// Replaces the file at `path` by `contents` so that a crash leaves either the old or the
/// new file: a temporary file in the same directory, written and flushed, then renamed over
/// it. The directory is created when missing. `exists`: the file is there and usable, so a
/// profile reached through a link is rewritten where it really lives and its mode is kept.
/// On failure `problem` (when given) says why, in the system's words for the error.
bool ReplaceProfileFile(const std::string& path, const std::string& contents, bool exists,
                        std::string* problem = nullptr);

}  // namespace zal
