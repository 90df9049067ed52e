// A platform source that reaches up into the link: must not compile.
#include "platform/serial/serial_port.h"
#include "link/frame.h"
