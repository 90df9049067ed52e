// A platform source that reaches up into the configuration: must not compile.
#include "platform/profile/profile.h"
#include "config/command_table.h"
