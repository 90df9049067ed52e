// A device's run: its services, the command it runs, and the exit status it ends with.
#include "port_run.h"

#include "line_port.h"
#include "printing.h"
#include "platform/serial/system_serial_port.h"
#include "stop_signals.h"
#include "write_cut_off.h"

namespace zalctl {
namespace {

// The exit status of a run whose command has no rule of its own.
int DefaultStatus(const PortReport& r) { return !r.errors.empty() || r.problem ? 1 : 0; }

}  // namespace

PortRun::PortRun(PortTarget target, const Job& job, Console& console)
    : job_(job),
      console_(console),
      params_(link_, setting_),
      watch_(job, console, report_, lineGone_) {
  report_.port = std::move(target);
  report_.command = job.options.command;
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
  link_.makePort = [this] { return std::make_unique<LinePort>(held_->Lend(), watch_.SentAt()); };
  link_.messages = &messages_;
  link_.observer = &watch_;
  // A signal is each transfer session's stop (port_run_transfer.cpp); the link's halt is
  // the watch's, once the line is gone.
  link_.halt = &lineGone_;
}

void PortRun::NoteStop(const std::string& what) {
  report_.stoppedBy = job_.cancel->Reason();
  report_.problem = RunFailed("stopped by " + SignalName(report_.stoppedBy) + what);
}

PortReport PortRun::Run() {
  const CommandInfo& command = InfoOf(job_.options.command);
  command.run(*this);
  held_->Release();
  // Open failures and silence were told as they happened; the rest is told here.
  if (report_.problem && report_.opened && report_.answered &&
      job_.options.command != Command::Probe)
    watch_.Error(report_.port.Label() + ": " + report_.problem->words);
  for (const std::string& line : CutOffLines(report_)) watch_.Error(line);
  if (report_.stoppedBy)
    report_.status = StatusAfterSignal(report_.stoppedBy);
  else if (report_.refused)
    report_.status = kBadInput;
  else
    report_.status = (command.status ? command.status : DefaultStatus)(report_);
  // A run can fail with its values whole, when only the begin or the end of a session went
  // wrong; its result says so too (told on standard error as it happened).
  if (report_.status != 0 && report_.status != 3 && !report_.problem)
    report_.problem = watch_.SessionProblem();
  return std::move(report_);
}

}  // namespace zalctl
