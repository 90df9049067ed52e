// zalctl: the command-line companion of ZalConfig.
#include <string>
#include <vector>

#include "platform/system/command_line.h"
#include "platform/system/terminal.h"
#include "zalctl.h"

int main(int argc, char** argv) {
  zal::PrepareTerminal(stdout);  // UTF-8 and line control on a Windows console
  return zalctl::Main(zal::CommandLineArguments(argc, argv));
}
