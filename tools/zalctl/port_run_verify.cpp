// zalctl verify: the device's values against a file's.
#include "port_run.h"

namespace zalctl {

void PortRun::RunVerify() {
  const TransferResult t = Read("read", false);
  if (StopRequested()) return NoteStop(" before the comparison had finished");
  if (!t.transferred) {
    if (report_.problem.empty()) report_.problem = "the device's values could not all be read";
    return;
  }
  const zal::ParameterValues before = ValuesOf(params_);
  report_.before = before;
  if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  const zal::ParameterValues wanted = job_.file.Over(before);
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (wanted[i] != before[i]) report_.differences.push_back(i);
  report_.target = wanted;
  if (job_.file.firmwareRev && report_.firmware && *job_.file.firmwareRev != *report_.firmware)
    report_.notes.push_back("FirmwareRev: the file says " + std::to_string(*job_.file.firmwareRev) +
                            ", the device has " + std::to_string(*report_.firmware) +
                            " (not a configuration value; not counted as a difference)");
}

}  // namespace zalctl
