#include "config/open_diagnosis.h"

#include "platform/system/error_text.h"

namespace zal {
namespace {

std::vector<std::string> Indented(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back("  " + i);
  return out;
}

}  // namespace

OpenDiagnosis DiagnoseOpenFailure(const OpenError& error, const DeviceFacts& facts,
                                  const std::string& retry) {
  const std::string& dev = error.device;
  OpenDiagnosis d;
  std::vector<std::string>& lines = d.lines;
  switch (error.failure) {
    case OpenFailure::NoSuchDevice:
      d.cause = dev.empty() ? "this port name stands for no device" : "no such device " + dev;
      if (facts.serialDevices.empty() && facts.windows) {
        lines.push_back(
            "Windows knows no COM ports: is the adapter plugged in, and its driver "
            "installed?");
      } else if (facts.serialDevices.empty()) {
        lines.push_back(
            "No serial devices found (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*, "
            "/dev/serial/by-id/*): is the adapter plugged in?");
      } else {
        lines.push_back("Serial devices on this system:");
        for (const auto& l : Indented(facts.serialDevices)) lines.push_back(l);
      }
      return d;
    case OpenFailure::PermissionDenied:
      d.cause = "permission denied";
      if (facts.windows) {
        lines.push_back("Windows does not let this user use the port: ask the administrator");
        return d;
      }
      if (!facts.mode.empty()) d.cause += " (" + dev + " is " + facts.mode;
      if (facts.group) d.cause += ", group " + *facts.group;
      if (!facts.mode.empty()) d.cause += ")";
      if (facts.group && facts.groupGrantsAccess) {
        if (facts.groupInSession) {
          lines.push_back(facts.user + " has the group " + *facts.group +
                          " and is refused all the same: ask the administrator (an ACL or a "
                          "security module may stand in the way)");
        } else if (facts.memberOfGroup) {
          lines.push_back(facts.user + " is in the group " + *facts.group +
                          ", but this login session is not yet: log out and in again");
        } else {
          lines.push_back("Members of the group " + *facts.group + " may use it. Join it with");
          lines.push_back("  sudo usermod -aG " + *facts.group + " " + facts.user);
          lines.push_back("then log out and in again");
        }
      } else {
        lines.push_back(
            "Its group may not use it either: ask the administrator for access (a "
            "udev rule that gives it to the group dialout is usual)");
      }
      return d;
    case OpenFailure::Busy: {
      d.cause = "busy: another program has the port open";
      // What the user is to close; said once, in the last line, with the retry.
      std::string close =
          "Close the program that uses it (a terminal program, ModemManager, ZalConfig)";
      if (!facts.holders.empty()) {
        lines.push_back(facts.holdersLock ? "Locked by:" : "Open in:");
        for (const auto& h : facts.holders)
          lines.push_back("  process " + std::to_string(h.pid) + " (" + h.command + ")");
        close = "Close that program";
      } else if (facts.windows) {
        lines.push_back(
            "Windows answers \"access denied\" for a port that another program "
            "holds, and does not tell which program it is.");
        close = "Close the program that uses it (a terminal program, ZalConfig, another zalctl)";
      } else if (!facts.holdersComplete) {
        lines.push_back(
            "The system does not tell which process holds it (other users' "
            "processes cannot be looked at); 'sudo fuser -v " +
            dev + "' does.");
        close = "Close that program";
      }
      if (facts.modemManager) {
        lines.push_back(
            "ModemManager is running: it opens newly plugged adapters to probe them "
            "for a modem; the manual shows the udev rule that makes it leave the adapter "
            "alone.");
        close += ", or wait a few seconds while ModemManager probes the adapter";
      }
      lines.push_back(close + ", then " + retry + ".");
      return d;
    }
    case OpenFailure::NotATerminal:
      d.cause = dev + " is not a serial device" +
                (facts.mode.empty() ? "" : " (" + facts.mode + ")") + "; nothing was sent to it";
      return d;
    case OpenFailure::OwnTerminal:
      d.cause = dev +
                " is the terminal this program runs in, not a serial port; nothing was "
                "sent to it";
      return d;
    case OpenFailure::Other:
    case OpenFailure::None: break;
  }
  d.cause = "the port does not open" +
            (error.error ? ": " + SystemErrorText(error.error) : std::string());
  return d;
}
}  // namespace zal
