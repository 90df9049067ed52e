// zalctl probe: whether a ZAL device answers, and its firmware revision.
#include "port_run.h"

#include "config/transfer_session.h"

namespace zalctl {

void PortRun::RunProbe() {
  if (StopRequested()) return NoteStop(" before the probe had finished");
  echo_.Reset();
  zal::TransferSession session(params_);
  const bool begun = session.Begin() && !outOfStep_;
  if (stopped_) return;
  session.End();
  if (StopRequested()) return NoteStop(" before the probe had finished");
  if (LineEchoes()) return;
  if (begun) report_.firmware = params_.m_byFirmwareRev;
  else report_.problem = "something answers, but not as a ZAL device does";
}

}  // namespace zalctl
