/*
 * Makes write failures of the standard streams count. WriteStream writes and flushes, returns an
 * error number, and keeps standard output's first failure in an atomic. FinishStandardStreams,
 * called last, closes standard output and flushes standard error to catch failures reported late,
 * and uses the kept error number as the reason when closing gives none.
 */
#include "platform/system/standard_streams.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace zal {
namespace {

// The first error number of a failed standard-output write; 0 until one fails.
std::atomic<int> gFirstOutputError{0};

// A Windows program without a console has streams that lead nowhere: nothing written to
// them was meant to arrive.
bool Connected(std::FILE* stream) { return fileno(stream) >= 0; }

}  // namespace

void IgnoreBrokenPipe() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void WriteStandardOutputAsIs() {
#ifdef _WIN32
  if (Connected(stdout)) _setmode(_fileno(stdout), _O_BINARY);
#endif
}

int WriteStream(std::FILE* stream, std::string_view text) {
  // Cleared so that an error number left by an earlier call is not blamed for this failure.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  const bool flushed = written && std::fflush(stream) == 0;
  if (written && flushed) return 0;
  const int error = errno != 0 ? errno : EIO;
  if (stream == stdout) {
    int none = 0;
    // Stores only while the value is still 0, so the first failure is kept even when threads fail
    // at once.
    gFirstOutputError.compare_exchange_strong(none, error);
  }
  return error;
}

int FinishStandardStreams(std::string_view program, int status) {
  bool outputFailed = false;
  int outputError = 0;
  if (Connected(stdout)) {
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    // Closing, not only flushing: a file system may report a failed write only then.
    const bool closeFailed = std::fclose(stdout) != 0;
    outputFailed = failedBefore || closeFailed;
    // The close's own errno wins; otherwise the kept WriteStream error, which may be 0 and then
    // leaves the reason out of the message.
    outputError = closeFailed && errno != 0 ? errno : gFirstOutputError.load();
  }
  const bool errorStreamFailed =
      Connected(stderr) && (std::fflush(stderr) != 0 || std::ferror(stderr) != 0);
  // Checked only after closing and flushing, so a failing program's streams are still finished.
  if (status != 0) return status;
  if (outputFailed && !errorStreamFailed) {
    std::string message = std::string(program) + ": cannot write to standard output";
    if (outputError != 0) message += std::string(": ") + std::strerror(outputError);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
  }
  return outputFailed || errorStreamFailed ? 1 : 0;
}

}  // namespace zal
