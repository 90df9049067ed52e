// zalctl: the command-line companion of ZalConfig.
#include <string>
#include <vector>

#include "zalctl.h"

int main(int argc, char** argv) {
  return zalctl::Main(std::vector<std::string>(argv + 1, argv + argc));
}
