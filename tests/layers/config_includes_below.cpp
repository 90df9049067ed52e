// A configuration source that includes the layers below it: compiles.
#include "config/device_parameters.h"
#include "link/transact.h"
#include "platform/serial/serial_port.h"
