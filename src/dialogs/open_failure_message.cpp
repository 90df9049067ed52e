/*
 * Builds the one message shown after a transfer in which ports failed to open or refused their
 * settings. OpenFailureMessage turns the core's diagnosis of the last open error into a message
 * with counts and advice. RefusedSettingsMessage describes the refused settings and what they mean
 * for the values. ReportPortFailures joins the two parts and shows them in a single box. Each
 * builder returns an empty string when it has nothing to report, and no box appears when both are
 * empty.
 */
#include "dialogs/open_failure_message.h"

#include "config/port_assignments.h"
#include "platform/profile/profile.h"
#include "platform/serial/port_names.h"
#include "framework/message_box.h"
#include "framework/translation.h"

namespace zal {

// Words of the core that the program shows as they stand: the transaction's messages
// (through CMessageBoxSink) and the line settings. Listed here for the catalogue.
[[maybe_unused]] constexpr const char* kCoreWords[] = {
    N_("Read Error"), N_("Checksum Error"), N_("9600 bit/s, 8 data bits, no parity, 1 stop bit")};

std::string OpenFailureMessage(TransferKind kind, const OpenFailureCollector& failures,
                               const DeviceFacts& facts) {
  // Only the last recorded error is diagnosed, even when several exchanges failed to open; the
  // count below still covers all of them.
  if (failures.failedOpens() == 0 || !failures.lastError()) return {};
  const OpenError& error = *failures.lastError();
  // Any kind other than Read is worded as a write.
  const bool read = kind == TransferKind::Read;
  // The core's diagnosis in the user's language, with the transfer to run again inside it.
  const OpenDiagnosis d =
      DiagnoseOpenFailure(error, facts,
                          // Translators: ends the line "Close that program, then read again."
                          read ? Tr("read again") : Tr("write again"), &Tr);
  const std::string name = PortName(failures.port());

  // The device is shown in parentheses only when the error names one.
  std::string s = error.device.empty()
                      ? TrFormat("%1 could not be opened: %2.", {name, d.cause})
                      : TrFormat("%1 (%2) could not be opened: %3.", {name, error.device, d.cause});
  const std::string opened = std::to_string(failures.failedOpens()),
                    all = std::to_string(failures.exchanges());
  // If 2 of 5 exchanges failed, the message reads "2 of the 5 exchanges…". Otherwise every
  // exchange failed, and it says that nothing was sent at all.
  if (failures.failedOpens() < failures.exchanges())
    s +=
        "\n" +
        (read
             ? TrFormat(
                   "%1 of the %2 exchanges of this read could not open the port and sent nothing.",
                   {opened, all})
             : TrFormat(
                   "%1 of the %2 exchanges of this write could not open the port and sent nothing.",
                   {opened, all}));
  else
    s += "\n" + (read ? Tr("Nothing was sent to the controller, so nothing was read.")
                      : Tr("Nothing was sent to the controller, so nothing was written."));
  // The diagnosis's own lines follow the count sentence.
  for (const std::string& line : d.lines) s += "\n" + line;

  // The closing advice depends on the kind of failure. A missing device and a non-serial device
  // both point to COM Setup; any other failure except Busy ends with a generic "when that is done"
  // line.
  switch (error.failure) {
    case OpenFailure::NoSuchDevice:
      s +=
          "\n" +
          (read
               ? TrFormat("Plug the adapter in, or choose the device for %1 in COM Setup..., then "
                          "read again.",
                          {name})
               : TrFormat(
                     "Plug the adapter in, or choose the device for %1 in COM Setup..., then write "
                     "again.",
                     {name}));
      break;
    case OpenFailure::NotATerminal:
    case OpenFailure::OwnTerminal:
      s += "\n" +
           (read ? TrFormat("Choose a serial device for %1 in COM Setup..., then read again.",
                            {name})
                 : TrFormat("Choose a serial device for %1 in COM Setup..., then write again.",
                            {name}));
      break;
    case OpenFailure::Busy:  // the diagnosis ends with what to close, and to try again
      break;
    default:
      s += "\n" +
           (read ? Tr("When that is done, read again.") : Tr("When that is done, write again."));
      break;
  }
  return s;
}

std::string RefusedSettingsMessage(TransferKind kind, const OpenFailureCollector& failures,
                                   const std::string& device) {
  if (failures.refusals() == 0) return {};
  const std::string name = PortName(failures.refusingPort());
  const bool read = kind == TransferKind::Read;
  const RefusedSettings& refused = failures.refused();
  const std::string line = TrFormat("the line settings %1", {Tr(kLineSettingsWords)});
  const std::string timeouts = Tr("the read and write time-outs");
  // If both kinds of setting were refused, they are joined with "and". If only the line settings
  // were refused, only they are named; in every other case the time-outs are named.
  const std::string what = refused.line && refused.timeouts
                               ? TrFormat("%1 and %2", {line, timeouts})
                           : refused.line ? line
                                          : timeouts;

  std::string s = device.empty() ? TrFormat("%1 opened but refused %2.", {name, what})
                                 : TrFormat("%1 (%2) opened but refused %3.", {name, device, what});
  const std::string refusals = std::to_string(failures.refusals()),
                    all = std::to_string(failures.exchanges());
  // With 3 refusals in 3 exchanges, the message says "Every request…". With 1 refusal in 3, it
  // says "1 of the 3 requests…".
  const bool every = failures.refusals() == failures.exchanges();
  s += "\n";
  if (read)
    s += every ? Tr("Every request of this read went out on a line not set up for the controller, "
                    "and no answer "
                    "was read, so those values were not read.")
               : TrFormat(
                     "%1 of the %2 requests of this read went out on a line not set up for the "
                     "controller, "
                     "and no answer was read, so those values were not read.",
                     {refusals, all});
  else
    s += every
             ? Tr("Every request of this write went out on a line not set up for the controller, "
                  "and no answer "
                  "was read: whether the controller took those values is not known.")
             : TrFormat(
                   "%1 of the %2 requests of this write went out on a line not set up for the "
                   "controller, "
                   "and no answer was read: whether the controller took those values is not known.",
                   {refusals, all});
  s += "\n" + (read ? TrFormat("This device may not be a serial port for the controller: choose "
                               "its adapter for %1 "
                               "in COM Setup..., then read again.",
                               {name})
                    : TrFormat("This device may not be a serial port for the controller: choose "
                               "its adapter for %1 "
                               "in COM Setup..., then write again.",
                               {name}));
  return s;
}

void ReportPortFailures(TransferKind kind, const OpenFailureCollector& failures,
                        const CoreServices& services) {
  std::string text;
  // The open part is built only when an error was recorded, using facts gathered for that error.
  if (failures.failedOpens() > 0 && failures.lastError())
    text = OpenFailureMessage(
        kind, failures,
        GatherFacts(*failures.lastError(), std::string(), services.systemRoots, &Tr));
  // The device is resolved for the port that refused, which can differ from the port whose opens
  // failed.
  if (failures.refusals() > 0) {
    // The device the program's exchanges resolve the name to, as Communication Setup shows it.
    const std::string& profilePath = services.profilePath;
    const ProfileFile profile(profilePath);
    const std::optional<std::string> device = services.portAssignments.Resolve(
        PortName(failures.refusingPort()), profilePath.empty() ? nullptr : &profile);
    // A blank line separates the two parts, but only when an open-failure part comes first.
    text +=
        (text.empty() ? "" : "\n\n") + RefusedSettingsMessage(kind, failures, device.value_or(""));
  }
  if (!text.empty()) AfxMessageBox(text);
}

}  // namespace zal
