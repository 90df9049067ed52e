// A source of the simulated device that reaches into zalsim's line: must not compile, so
// that the device stays free of the pseudo-terminal and builds on Windows.
#include "device/serve.h"
#include "simulator.h"
