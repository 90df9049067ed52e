#include "zalctl.h"

#include <algorithm>

#include "platform/files/backup_location.h"
#include "batch.h"
#include "job.h"
#include "options.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/port_names.h"
#include "platform/system/terminal.h"
#include "port_target.h"
#include "printing.h"
#include "report.h"
#include "stop_signals.h"
#include "write_run.h"

#ifndef ZALCTL_VERSION
#define ZALCTL_VERSION "0"
#endif

namespace zalctl {

int Main(const std::vector<std::string>& args) {
  const zal::Result<ParsedCommandLine> parsed = ParseCommandLine(args);
  if (!parsed.ok()) return Refuse(parsed.error().words);
  if (const std::optional<InfoRequest>& info = parsed.value().info) {
    const std::string text = !info->help     ? "zalctl " ZALCTL_VERSION "\n"
                             : info->command ? CommandHelpText(*info->command)
                                             : UsageText();
    return PrintAll(text);
  }
  Job job;
  job.options = parsed.value().options;
  const Options& o = job.options;
  const CommandInfo& command = InfoOf(o.command);
  if (command.alone) return command.alone(o);

  // Everything the user gave is checked before any port is opened.
  job.profilePath = zal::ProfilePath(kProgramName);
  job.backups = zal::BackupDirectory();
  auto targets = ResolveTargets(o.ports, o.command, job.profilePath);
  if (!targets.ok()) return Refuse(targets.error().words);
  auto& list = targets.value();
  if (command.writes)
    if (const zal::Result<void> folder = CheckBackupFolder(job); !folder.ok())
      return Refuse(folder.error().words);
  if (command.prepare)
    if (const std::optional<int> status = command.prepare(job, list)) return *status;
  if (std::ranges::any_of(list, [](const PortTarget& t) { return !zal::IsDevicePath(t.name); }))
    if (const zal::Result<void> usable = zal::ProfileFile(job.profilePath).Check(); !usable.ok())
      PrintError("ZalConfig's profile " + job.profilePath + " cannot be used (" +
                 usable.error().words + "), so it counts as missing");

  // From the first exchange on, a stop signal lets the exchange on the line finish, ends
  // the session and gives the port back; before it, the default ending sends nothing.
  static zal::Cancellation stop;
  if (!InstallStopSignals(stop)) PrintError("cannot catch the stop signals; Ctrl-C ends at once");
  job.cancel = &stop;
  Console console(stderr, !o.quiet && zal::IsTerminal(stderr) && zal::PrepareTerminal(stderr));
  std::vector<PortReport> reports = RunBatch(list, job, console);
  if (command.finish) command.finish(reports, job);

  const bool batch = reports.size() > 1;
  std::vector<int> statuses;
  std::string out;
  for (const PortReport& r : reports) {
    statuses.push_back(r.status);
    out += o.json ? JsonReport(r) + "\n" : TextReport(r, batch);
  }
  // The reports come after the device was written: a write whose report is lost went
  // ahead all the same, and the user has to know that.
  const bool written = std::ranges::any_of(reports, [](const PortReport& r) {
    return std::ranges::any_of(r.writes, [](WriteState w) { return w != WriteState::NotSent; });
  });
  const bool printed =
      Print(out, written ? "; the device was written all the same, and the report of the write "
                           "is lost: zalctl read shows what the device holds now"
                         : "");
  if (stop.Requested()) return StatusAfterSignal(stop.Reason());
  const int status = CombinedStatus(o.command, statuses);
  // A success, or the differences of verify, is only one once its report has arrived.
  return !printed && (status == 0 || status == 3) ? 1 : status;
}

}  // namespace zalctl
