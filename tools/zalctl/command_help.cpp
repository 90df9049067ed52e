// zalctl help: the general help, or a command's; the command line's parser answers it.
#include "command_table.h"

namespace zalctl {

extern const CommandInfo kHelpCommand = {
    .command = Command::Help,
    .name = "help",
    .synopsis = "[COMMAND]",
    .summary = "show this help, or a command's",
    .help = "",
    .example = "help set",
    .writes = false,
    .options = 0,
    .withoutPort = "needs no device",
    .namesParameters = false,
    .arguments = nullptr,
    .alone = nullptr,
    .prepare = nullptr,
    .run = nullptr,
    .status = nullptr,
    .finish = nullptr,
    .text = nullptr,
    .json = nullptr,
};

}  // namespace zalctl
