// zalctl verify: the device's values against a file's.
#include "port_run.h"

namespace zalctl {

void PortRun::RunVerify() {
  // On a stop or a failed read, ReadBefore has already put the reason in the report; on success it
  // has filled report_.before and, when the session began, the firmware revision.
  if (!ReadBefore(" before the comparison had finished")) return;
  const zal::ParameterValues before = *report_.before;
  // The file's values are laid over those just read, so a parameter the file leaves out keeps the
  // device's value and cannot show as a difference.
  const zal::ParameterValues wanted = job_.file.Over(before);
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (wanted[i] != before[i]) report_.differences.push_back(i);
  report_.target = wanted;
  // The revision is compared only when both the file and the device give one, and it goes into a
  // note only, never into differences.
  if (job_.file.firmwareRev && report_.firmware && *job_.file.firmwareRev != *report_.firmware)
    report_.notes.push_back("FirmwareRev: the file says " + std::to_string(*job_.file.firmwareRev) +
                            ", the device has " + std::to_string(*report_.firmware) +
                            " (not a configuration value; not counted as a difference)");
}

}  // namespace zalctl
