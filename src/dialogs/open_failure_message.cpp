#include "dialogs/open_failure_message.h"

#include "platform/serial/port_names.h"
#include "framework/message_box.h"

namespace zal {

std::string OpenFailureMessage(TransferKind kind, const OpenFailureCollector& failures,
                               const DeviceFacts& facts) {
  if (failures.failedOpens() == 0 || !failures.lastError()) return {};
  const OpenError& error = *failures.lastError();
  const OpenDiagnosis d = DiagnoseOpenFailure(error, facts);
  const std::string name = PortName(failures.port());
  const std::string verb = kind == TransferKind::Read ? "read" : "write";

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
      s += "\nChoose a serial device for " + name + " in COM Setup..." + again;
      break;
    default:
      s += "\nWhen that is done, " + verb + " again.";
      break;
  }
  return s;
}

void ReportOpenFailures(TransferKind kind, const OpenFailureCollector& failures) {
  if (failures.failedOpens() == 0 || !failures.lastError()) return;
  const DeviceFacts facts = GatherFacts(*failures.lastError(), std::string());
  AfxMessageBox(OpenFailureMessage(kind, failures, facts));
}

}  // namespace zal
