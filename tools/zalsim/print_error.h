// How zalsim tells what went wrong: one line "zalsim: <what>" on standard error, shown
// with --quiet too. Progress lines go through Simulator::Say, which --quiet silences.
// What it prints on standard output is checked: output that did not arrive is a failure.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/standard_streams.h"

namespace zal::sim {

inline void PrintError(const std::string& message) {
  std::fprintf(stderr, "zalsim: %s\n", message.c_str());
}

/// Prints `text` on standard output; false, after saying why, when it did not arrive.
inline bool PrintOut(const std::string& text) {
  const int error = zal::WriteStream(stdout, text);
  if (error != 0)
    PrintError(std::string("cannot write to standard output: ") + std::strerror(error));
  return error == 0;
}

}  // namespace zal::sim
