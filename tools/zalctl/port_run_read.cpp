// zalctl read: the device's values and its firmware revision.
#include "port_run.h"

namespace zalctl {

void PortRun::RunRead() { ReadBefore(" before the read had finished"); }

}  // namespace zalctl
