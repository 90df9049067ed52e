/*
 * Writes reports to standard output with the system's line ends and errors to standard error
 * behind a "zalctl: " prefix, and turns each outcome into an exit status.
 */
#include "printing.h"

#include <cstdio>
#include <cstring>

#include "platform/system/standard_streams.h"
#include "platform/system/text.h"

namespace zalctl {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "zalctl: %s\n", message.c_str());
}

bool Print(const std::string& text, const std::string& consequence) {
  // A nonzero result is an errno value, which strerror turns into words.
  const int error = zal::WriteStream(stdout, zal::WithSystemLineEnds(text));
  if (error == 0) return true;
  PrintError("cannot write to standard output: " + std::string(std::strerror(error)) + consequence);
  return false;
}

int Refuse(const std::string& message) {
  PrintError(message);
  return kBadInput;
}

// 1 only when the text could not be written.
int PrintAll(const std::string& text) { return Print(text) ? 0 : 1; }

}  // namespace zalctl
