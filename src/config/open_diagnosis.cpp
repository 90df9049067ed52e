/*
 * Turns an open failure and the facts gathered about the device into a cause line and the lines
 * that follow it. Every user-facing text goes through Say with lookUp, while device, group and
 * user names and commands are spliced in as they are. Each failure kind with its own advice
 * returns from its case; Other and None fall through to a generic cause built from the system
 * error code.
 */
#include "config/open_diagnosis.h"

#include "platform/system/error_text.h"

namespace zal {

OpenDiagnosis DiagnoseOpenFailure(const OpenError& error, const DeviceFacts& facts,
                                  const std::string& retry, TextLookUp lookUp) {
  const std::string& dev = error.device;
  OpenDiagnosis d;
  std::vector<std::string>& lines = d.lines;
  switch (error.failure) {
    case OpenFailure::NoSuchDevice:
      // An empty device name means the COM name resolved to no device at all.
      d.cause = dev.empty() ? Say(lookUp, "this port name stands for no device")
                            : Say(lookUp, "no such device %1", {dev});
      // With devices found, the list is shown on any platform, each entry indented two blanks.
      if (facts.serialDevices.empty() && facts.windows) {
        lines.push_back(Say(lookUp,
                            "Windows knows no COM ports: is the adapter plugged in, and its driver "
                            "installed?"));
      } else if (facts.serialDevices.empty()) {
        lines.push_back(Say(lookUp,
                            "No serial devices found (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*, "
                            "/dev/serial/by-id/*): is the adapter plugged in?"));
      } else {
        lines.push_back(Say(lookUp, "Serial devices on this system:"));
        for (const auto& l : facts.serialDevices) lines.push_back("  " + l);
      }
      return d;
    case OpenFailure::PermissionDenied:
      if (facts.windows) {
        d.cause = Say(lookUp, "permission denied");
        lines.push_back(
            Say(lookUp, "Windows does not let this user use the port: ask the administrator"));
        return d;
      }
      // The cause carries as much as the facts give: mode and group, mode only, group only, or
      // neither.
      if (!facts.mode.empty() && facts.group)
        d.cause =
            Say(lookUp, "permission denied (%1 is %2, group %3)", {dev, facts.mode, *facts.group});
      else if (!facts.mode.empty())
        d.cause = Say(lookUp, "permission denied (%1 is %2)", {dev, facts.mode});
      else if (facts.group)
        d.cause = Say(lookUp, "permission denied, group %1", {*facts.group});
      else
        d.cause = Say(lookUp, "permission denied");
      // Group grants access and the session has it: something else refuses. In the group but not
      // this session: log in again. Not in the group: how to join it.
      if (facts.group && facts.groupGrantsAccess) {
        if (facts.groupInSession) {
          lines.push_back(Say(lookUp,
                              "%1 has the group %2 and is refused all the same: ask the "
                              "administrator (an ACL or a security module may stand in the way)",
                              {facts.user, *facts.group}));
        } else if (facts.memberOfGroup) {
          lines.push_back(Say(lookUp,
                              "%1 is in the group %2, but this login session is not yet: log out "
                              "and in again",
                              {facts.user, *facts.group}));
        } else {
          lines.push_back(
              Say(lookUp, "Members of the group %1 may use it. Join it with", {*facts.group}));
          // Built outside Say so the command stays exactly as typed, untranslated.
          lines.push_back("  sudo usermod -aG " + *facts.group + " " + facts.user);
          lines.push_back(Say(lookUp, "then log out and in again"));
        }
      } else {
        lines.push_back(Say(lookUp,
                            "Its group may not use it either: ask the administrator for access (a "
                            "udev rule that gives it to the group dialout is usual)"));
      }
      return d;
    case OpenFailure::Busy: {
      d.cause = Say(lookUp, "busy: another program has the port open");
      // What the user is to close; said once, in the last line, with the retry.
      std::string close = Say(
          lookUp, "Close the program that uses it (a terminal program, ModemManager, ZalConfig)");
      // `close` is replaced by whichever branch knows more; the ModemManager step below then wraps
      // the chosen text.
      if (!facts.holders.empty()) {
        lines.push_back(facts.holdersLock ? Say(lookUp, "Locked by:") : Say(lookUp, "Open in:"));
        for (const auto& h : facts.holders)
          lines.push_back("  " +
                          Say(lookUp, "process %1 (%2)", {std::to_string(h.pid), h.command}));
        // "That program" now points at the processes just listed.
        close = Say(lookUp, "Close that program");
      } else if (facts.windows) {
        lines.push_back(Say(lookUp,
                            "Windows answers \"access denied\" for a port that another program "
                            "holds, and does not tell which program it is."));
        close =
            Say(lookUp,
                "Close the program that uses it (a terminal program, ZalConfig, another zalctl)");
      } else if (!facts.holdersComplete) {
        lines.push_back(Say(lookUp,
                            "The system does not tell which process holds it (other users' "
                            "processes cannot be looked at); 'sudo fuser -v %1' does.",
                            {dev}));
        close = Say(lookUp, "Close that program");
      }
      if (facts.modemManager) {
        lines.push_back(
            Say(lookUp,
                "ModemManager is running: it opens newly plugged adapters to probe them "
                "for a modem; the manual shows the udev rule that makes it leave the adapter "
                "alone."));
        // Wraps the earlier text, giving for example "Close that program, or wait a few seconds
        // while ModemManager probes the adapter".
        close =
            Say(lookUp, "%1, or wait a few seconds while ModemManager probes the adapter", {close});
      }
      // Translators: %1 is what to close, %2 the transfer to run again ("read again").
      lines.push_back(Say(lookUp, "%1, then %2.", {close, retry}));
      return d;
    }
    case OpenFailure::NotATerminal:
      // The file mode is added to the cause only when the facts hold one.
      d.cause = facts.mode.empty()
                    ? Say(lookUp, "%1 is not a serial device; nothing was sent to it", {dev})
                    : Say(lookUp, "%1 is not a serial device (%2); nothing was sent to it",
                          {dev, facts.mode});
      return d;
    case OpenFailure::OwnTerminal:
      d.cause =
          Say(lookUp,
              "%1 is the terminal this program runs in, not a serial port; nothing was sent to it",
              {dev});
      return d;
    case OpenFailure::Other:
    case OpenFailure::None: break;
  }
  // A zero error code gives the bare cause; otherwise the system's own text is appended.
  d.cause = error.error ? Say(lookUp, "the port does not open: %1", {SystemErrorText(error.error)})
                        : Say(lookUp, "the port does not open");
  return d;
}
}  // namespace zal
