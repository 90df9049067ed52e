/*
 * Turns the core's open-failure diagnosis into zalctl's message. The first line holds the port's
 * label and the cause, and indented lines follow with the core's advice and zalctl's ways of
 * choosing another port.
 */
#include "open_diagnosis.h"

namespace zalctl {

std::string ExplainOpenError(const PortTarget& port, const zal::OpenError& error,
                             const DeviceFacts& facts) {
  const zal::OpenDiagnosis d = zal::DiagnoseOpenFailure(error, facts);
  const bool missing = error.failure == zal::OpenFailure::NoSuchDevice;
  std::string s = port.Label() + ": " + d.cause;
  auto line = [&](const std::string& l) { s += "\n  " + l; };
  // The device is missing, no device was resolved, and the name came from ZalConfig's profile, so
  // that profile choice is what failed.
  if (missing && error.device.empty() && port.fromProfile)
    line("ZalConfig's profile " + facts.profilePath + " chooses " + port.name +
         "; choose a port with --port, or in ZalConfig's Communication Setup");
  for (const std::string& l : d.lines) line(l);
  if (missing && !facts.serialDevices.empty()) line("Give one of them with --port");
  if (error.failure == zal::OpenFailure::OwnTerminal)
    line("Give the controller's serial device with --port; zalctl ports lists them");
  const char* example = facts.windows ? "=COM7" : "=/dev/ttyUSB0";
  // A name that is not a device path gets a hint to map it in [Ports], with an example path chosen
  // by platform.
  if (missing && !zal::IsDevicePath(port.name))
    line(port.name + " can stand for any device: add " + port.name + example +
         " (say) to the section [Ports] of " + facts.profilePath);
  return s;
}

}  // namespace zalctl
