// A device's run: its services, the command it runs, and the exit status it ends with.
#include "port_run.h"

#include "line_port.h"
#include "platform/serial/system_serial_port.h"
#include "stop_signals.h"
#include "write_cut_off.h"

namespace zalctl {

PortRun::PortRun(PortTarget target, const Job& job, Console& console)
    : job_(job), console_(console), params_(link_, setting_) {
  report_.port = std::move(target);
  report_.command = job.command;
  report_.undoing = job.undoing;
  report_.undoFile = job.undoFile;
  report_.undoArguments = job.undoArguments;
  report_.notes = job.undoNotes;
  report_.chosen = job.chosen;
  slot_ = console_.AddSlot(report_.port.name);
  setting_.m_nPort = report_.port.index;
  // Open and locked from the first exchange to the end of the run, so that no other program
  // gets the port between two exchanges.
  held_.emplace(zal::MakeSystemSerialPort(report_.port.resolver));
  link_.makePort = [this] { return std::make_unique<LinePort>(held_->Lend(), stopped_, sentAt_); };
  link_.messages = this;
  link_.observer = this;
}

bool PortRun::StopRequested() { return job_.cancel && job_.cancel->Requested(); }

void PortRun::NoteStop(const std::string& what) {
  report_.stoppedBy = job_.cancel->Reason();
  report_.problem = "stopped by " + SignalName(report_.stoppedBy) + what;
}

void PortRun::Error(const std::string& message) {
  report_.errors.push_back(message);
  if (job_.command != Command::Probe) console_.Line("zalctl: " + message);
}

std::string PortRun::SessionProblem() const {
  const char* which = beginFailed_ && endFailed_ ? "the begin and the end of a session"
                      : beginFailed_             ? "the begin of a session"
                      : endFailed_               ? "the end of a session"
                                                 : nullptr;
  if (!which) return "an exchange failed";
  return std::string("the device did not answer ") + which + " as it should; the rest succeeded";
}

PortReport PortRun::Run() {
  switch (job_.command) {
    case Command::Read:
    case Command::Get: RunRead(); break;
    case Command::Write:
    case Command::Set:
    case Command::Undo: RunWrite(); break;
    case Command::Verify: RunVerify(); break;
    case Command::Probe: RunProbe(); break;
    case Command::Defaults:
    case Command::Params:
    case Command::Help:
    case Command::Ports:
    case Command::Backups: break;
  }
  held_->Release();
  const bool failed = !report_.errors.empty() || !report_.problem.empty();
  // Open failures and silence were told as they happened; the rest is told here.
  if (!report_.problem.empty() && report_.opened && report_.answered &&
      job_.command != Command::Probe)
    Error(report_.port.Label() + ": " + report_.problem);
  for (const std::string& line : CutOffLines(report_)) Error(line);
  if (report_.stoppedBy) report_.status = StatusAfterSignal(report_.stoppedBy);
  else if (report_.refused) report_.status = 2;
  else if (job_.command == Command::Probe) report_.status = report_.firmware ? 0 : 1;
  else if (failed) report_.status = 1;
  else if (job_.command == Command::Verify && !report_.differences.empty()) report_.status = 3;
  else report_.status = 0;
  // A run can fail with its values whole, when only the begin or the end of a session went
  // wrong; its result says so too (told on standard error as it happened).
  if (report_.status != 0 && report_.status != 3 && report_.problem.empty())
    report_.problem = SessionProblem();
  return std::move(report_);
}

}  // namespace zalctl
