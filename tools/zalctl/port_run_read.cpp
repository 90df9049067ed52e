// zalctl read: the device's values and its firmware revision.
#include "port_run.h"

namespace zalctl {

void PortRun::RunRead() {
  const TransferResult t = Read("read", false);
  if (StopRequested()) return NoteStop(" before the read had finished");
  if (t.transferred) {
    report_.before = ValuesOf(params_);
    if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  } else if (report_.problem.empty()) {
    report_.problem = "the device's values could not all be read";
  }
}

}  // namespace zalctl
