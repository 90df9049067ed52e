// A link source that reaches up into the configuration: must not compile.
#include "link/transact.h"
#include "config/command_table.h"
