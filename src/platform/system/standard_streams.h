// Standard output and standard error as a command-line program must treat them: output
// that did not reach its file (a full disk, /dev/full, a pipe whose reader has gone) is a
// failure of the program, never a success.
#pragma once

#include <cstdio>
#include <string_view>

namespace zal {

/// Makes a write to a pipe whose reader has gone fail with EPIPE, where by default SIGPIPE
/// ends the process at that write: the program then always ends through its own exit
/// path, with what it was doing finished, and says what happened. Nothing on Windows.
void IgnoreBrokenPipe();

/// Makes standard output take bytes as they are. On Windows the C library otherwise writes
/// every LF as CR LF, and a CR LF it is given as CR CR LF: the program gives its lines the
/// system's ends itself (WithSystemLineEnds). Nothing elsewhere.
void WriteStandardOutputAsIs();

/// Writes all of `text` to `stream` and flushes it. Returns 0, or the error number of the
/// failure (EIO when the C library gives none). The first failure of standard output is
/// also kept for FinishStandardStreams.
int WriteStream(std::FILE* stream, std::string_view text);

/// The end of a program's use of its standard streams, called on the way out of main:
/// flushes and closes standard output, flushes standard error, and checks that everything
/// written to either, through WriteStream or any other call, reached its file. With
/// `status` 0 and a failure it says "<program>: cannot write to standard output: <reason>"
/// on standard error (unless that is what failed) and returns 1. Any other `status` is
/// returned as it is: a program that ends with a failure has told its own.
int FinishStandardStreams(std::string_view program, int status);

}  // namespace zal
