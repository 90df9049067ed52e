// Prints where the program at argv[1] finds its manual, by the program's own lookup; exits
// with 1 when it finds none. For the check of an installed tree.
#include <cstdio>

#include "framework/help.h"
#include "framework/win_app.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto found = zal::FindHelpFile(argv[1], zal::BaseNameWithoutExtension(argv[1]) + ".html");
  if (!found) return 1;
  std::printf("%s\n", found->c_str());
  return 0;
}
