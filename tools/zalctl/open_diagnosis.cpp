#include "open_diagnosis.h"

namespace zalctl {

std::string ExplainOpenError(const PortTarget& port, const zal::OpenError& error,
                             const DeviceFacts& facts) {
  const zal::OpenDiagnosis d = zal::DiagnoseOpenFailure(error, facts);
  const bool missing = error.failure == zal::OpenFailure::NoSuchDevice;
  std::string s = port.Label() + ": " + d.cause;
  auto line = [&](const std::string& l) { s += "\n  " + l; };
  if (missing && error.device.empty() && port.fromProfile)
    line("ZalConfig's profile " + facts.profilePath + " chooses " + port.name +
         "; choose a port with --port, or in ZalConfig's Communication Setup");
  for (const std::string& l : d.lines) line(l);
  if (missing && !facts.serialDevices.empty()) line("Give one of them with --port");
  if (missing && port.name.find('/') == std::string::npos)
    line(port.name + " can stand for any device: add " + port.name +
         "=/dev/ttyUSB0 (say) to the section [Ports] of " + facts.profilePath);
  return s;
}

}  // namespace zalctl
