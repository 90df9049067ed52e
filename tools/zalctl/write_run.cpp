// zalctl write, set and undo: read, write only what changes (after a backup), read back,
// and tell each parameter's outcome.
#include "write_run.h"

#include "port_run.h"
#include "printing.h"
#include "recording_port.h"
#include "values.h"

namespace zalctl {
namespace {

std::string Joined(const std::vector<std::string>& v, const char* between) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? between : "") + v[i];
  return s;
}

// --dry-run: the frames the write of `target` sends, by running it on a RecordingPort.
void RecordWrite(PortRun& run, const zal::ParameterValues& target, zal::ParameterChoice writes) {
  // The write runs as it would on the device, on a port of its own that sends nothing;
  // the begin is answered as the device answered the read's.
  RecordedLine line{{}, run.watch().BeginResponse()};
  InRecordsOnly noMessages;
  zal::LinkContext link;
  link.makePort = [&line] { return std::make_unique<RecordingPort>(line); };
  link.messages = &noMessages;
  zal::CDeviceParameters params(link, run.setting());
  SetValues(params, target);
  run.Transfer(params, &writes, nullptr);
  for (const auto& frame : line.frames) run.report().frames.push_back(DescribeFrame(frame));
}

}  // namespace

zal::Result<void> CheckBackupFolder(const Job& job) {
  const Options& o = job.options;
  if (o.noBackup || o.dryRun || job.backups.ok()) return {};
  return zal::BadInput(job.backups.error().words + " (--no-backup writes without a backup)");
}

void RunWrite(PortRun& run) {
  PortReport& report = run.report();
  const Job& job = run.job();
  const std::optional<PortRun::TransferResult> first =
      run.ReadBefore(" before anything was written");
  if (!first) {
    if (!report.stoppedBy) AddToProblem(report, "; nothing was written");
    return;
  }
  const zal::ParameterValues before = *report.before;

  // Only what the user named, with a value the device does not hold already, is written:
  // a value read is only as good as its answer, and is never sent back unasked.
  const zal::ParameterValues target = job.file.Over(before);
  zal::ParameterChoice writes;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) writes[i] = target[i] != before[i];
  report.target = target;
  if (job.file.firmwareRev && report.firmware && *job.file.firmwareRev != *report.firmware)
    report.notes.push_back("FirmwareRev: the file says " + std::to_string(*job.file.firmwareRev) +
                           ", the device has " + std::to_string(*report.firmware) +
                           "; it is the device's own and is not written");

  // What write and set would send is what the program would; undo puts back what the
  // device held, in range or not.
  if (job.options.command != Command::Undo) {
    std::vector<std::string> refused;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (writes[i])
        if (auto why = OutOfRange(zal::Parameters()[i], target[i], job.givenAs[i], job.valuesFrom))
          refused.push_back(why->words);
    if (!refused.empty()) {
      report.refused = true;
      report.problem = zal::BadInput(Joined(refused, "; ") + "; nothing was written");
      return;
    }
  }

  if (!run.SameFirmwareAsBackup()) return;
  if (job.options.dryRun) {
    report.dryRun = true;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (writes[i]) report.differences.push_back(i);
    if (writes.any()) RecordWrite(run, target, writes);
    return;
  }
  if (writes.none()) {
    // The device holds every value named: nothing to write, nothing to read back.
    report.after = before;
    report.outcomes.fill(ParameterOutcome::Unchanged);
    if (!first->begun) report.problem = RunFailed("an exchange failed");
    return;
  }

  if (!job.options.noBackup && !run.SaveBackup(before)) return;

  // A write stopped before its read-back is through is cut off; the report tells how far
  // it got.
  auto cutOff = [&](const char* whenStopped, const char* whenFailed) {
    if (!run.Stopped()) return false;
    report.cutOff = true;
    if (run.StopRequested())
      run.NoteStop(whenStopped);
    else
      AddToProblem(report, whenFailed);
    return true;
  };
  SetValues(run.params(), target);
  const PortRun::TransferResult written = run.Transfer(run.params(), &writes, "write");
  if (cutOff(" before the write was complete", "; the write did not finish")) return;
  const PortRun::TransferResult back = run.Read("verify", true);
  if (cutOff(" while the values written were read back",
             "; the values written could not be read back"))
    return;
  // What a failed read-back leaves in the set is the target, not the device's value.
  const zal::ParameterValues after = ValuesOf(run.params());
  report.after = after;
  std::vector<std::string> mismatched, unverified;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const std::string key(zal::Parameters()[i].key);
    if (!run.watch().ReadOk()[i]) {
      report.outcomes[i] = ParameterOutcome::NotVerified;
      unverified.push_back(key);
      (*report.after)[i] = target[i];
    } else if (after[i] != target[i]) {
      report.outcomes[i] = ParameterOutcome::Mismatch;
      mismatched.push_back(key);
    } else {
      report.outcomes[i] =
          before[i] == target[i] ? ParameterOutcome::Unchanged : ParameterOutcome::Changed;
    }
  }
  std::vector<std::string> problems;
  if (!mismatched.empty())
    problems.push_back("the device kept other values for " + Joined(mismatched, ", "));
  if (!unverified.empty()) problems.push_back("could not read back " + Joined(unverified, ", "));
  if (problems.empty() && (!written.transferred || !back.transferred || !first->begun))
    problems.push_back("an exchange failed");
  report.problem.reset();
  if (!problems.empty()) report.problem = RunFailed(Joined(problems, "; "));
}

}  // namespace zalctl
