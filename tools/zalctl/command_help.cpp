// zalctl help: the general help, or a command's; the command line's parser answers it.
#include "command_table.h"

namespace zalctl {

extern const CommandInfo kHelpCommand = {
    .command = Command::Help,
    .name = "help",
    .synopsis = "[COMMAND]",
    .summary = "show this help, or a command's",
    .example = "help set",
    .withoutPort = "needs no device",
};

}  // namespace zalctl
