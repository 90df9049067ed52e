// zalctl probe: whether a ZAL device answers, and its firmware revision.
#include "port_run.h"

namespace zalctl {

void PortRun::RunProbe() {
  if (StopRequested()) return NoteStop(" before the probe had finished");
  echo_.Reset();
  const bool begun = params_.Session(true) && !outOfStep_;
  if (stopped_) return;
  params_.Session(false);
  if (StopRequested()) return NoteStop(" before the probe had finished");
  if (LineEchoes()) return;
  if (begun) report_.firmware = params_.m_byFirmwareRev;
  else report_.problem = "something answers, but not as a ZAL device does";
}

}  // namespace zalctl
