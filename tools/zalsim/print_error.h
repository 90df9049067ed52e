// How zalsim tells what went wrong: one line "zalsim: <what>" on standard error, shown
// with --quiet too. Progress lines go through Simulator::Say, which --quiet silences.
#pragma once

#include <cstdio>
#include <string>

namespace zal::sim {

inline void PrintError(const std::string& message) {
  std::fprintf(stderr, "zalsim: %s\n", message.c_str());
}

}  // namespace zal::sim
