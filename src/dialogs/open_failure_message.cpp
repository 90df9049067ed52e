#include "dialogs/open_failure_message.h"

#include "config/port_assignments.h"
#include "platform/profile/profile.h"
#include "platform/serial/port_names.h"
#include "framework/message_box.h"

namespace zal {

std::string OpenFailureMessage(TransferKind kind, const OpenFailureCollector& failures,
                               const DeviceFacts& facts) {
  if (failures.failedOpens() == 0 || !failures.lastError()) return {};
  const OpenError& error = *failures.lastError();
  const std::string verb = kind == TransferKind::Read ? "read" : "write";
  const OpenDiagnosis d = DiagnoseOpenFailure(error, facts, verb + " again");
  const std::string name = PortName(failures.port());

  std::string s = name + (error.device.empty() ? "" : " (" + error.device + ")") +
                  " could not be opened: " + d.cause + ".";
  if (failures.failedOpens() < failures.exchanges())
    s += "\n" + std::to_string(failures.failedOpens()) + " of the " +
         std::to_string(failures.exchanges()) + " exchanges of this " + verb +
         " could not open the port and sent nothing.";
  else
    s += std::string("\nNothing was sent to the controller, so nothing was ") +
         (kind == TransferKind::Read ? "read." : "written.");
  for (const std::string& line : d.lines) s += "\n" + line;

  const std::string again = ", then " + verb + " again.";
  switch (error.failure) {
    case OpenFailure::NoSuchDevice:
      s += "\nPlug the adapter in, or choose the device for " + name + " in COM Setup..." + again;
      break;
    case OpenFailure::NotATerminal:
    case OpenFailure::OwnTerminal:
      s += "\nChoose a serial device for " + name + " in COM Setup..." + again;
      break;
    case OpenFailure::Busy:  // the diagnosis ends with what to close, and to try again
      break;
    default:
      s += "\nWhen that is done, " + verb + " again.";
      break;
  }
  return s;
}

std::string RefusedSettingsMessage(TransferKind kind, const OpenFailureCollector& failures,
                                   const std::string& device) {
  if (failures.refusals() == 0) return {};
  const std::string name = PortName(failures.refusingPort());
  const std::string verb = kind == TransferKind::Read ? "read" : "write";
  const RefusedSettings& refused = failures.refused();
  std::string what;
  if (refused.line) what = std::string("the line settings ") + kLineSettingsWords;
  if (refused.timeouts) what += std::string(what.empty() ? "" : " and ") + "the read and write time-outs";

  std::string s = name + (device.empty() ? "" : " (" + device + ")") + " opened but refused " + what + ".\n";
  s += failures.refusals() == failures.exchanges()
           ? std::string("Every request of this ") + verb
           : std::to_string(failures.refusals()) + " of the " + std::to_string(failures.exchanges()) +
                 " requests of this " + verb;
  s += " went out on a line not set up for the controller, and no answer was read";
  s += kind == TransferKind::Read ? ", so those values were not read."
                                  : ": whether the controller took those values is not known.";
  s += "\nThis device may not be a serial port for the controller: choose its adapter for " + name +
       " in COM Setup..., then " + verb + " again.";
  return s;
}

void ReportPortFailures(TransferKind kind, const OpenFailureCollector& failures,
                        const CoreServices& services) {
  std::string text;
  if (failures.failedOpens() > 0 && failures.lastError())
    text = OpenFailureMessage(kind, failures, GatherFacts(*failures.lastError(), std::string()));
  if (failures.refusals() > 0) {
    // The device the program's exchanges resolve the name to, as Communication Setup shows it.
    const std::string& profilePath = services.profilePath;
    const ProfileFile profile(profilePath);
    const std::optional<std::string> device = services.portAssignments.Resolve(
        PortName(failures.refusingPort()), profilePath.empty() ? nullptr : &profile);
    text += (text.empty() ? "" : "\n\n") + RefusedSettingsMessage(kind, failures, device.value_or(""));
  }
  if (!text.empty()) AfxMessageBox(text);
}

}  // namespace zal
