// zalctl probe: whether a ZAL device answers, and its firmware revision.
#include "command_table.h"
#include "config/transfer_session.h"
#include "job.h"
#include "port_run.h"
#include "ports_listing.h"
#include "probe_targets.h"
#include "report.h"

namespace zalctl {
namespace {

#ifdef _WIN32
constexpr std::string_view kProbeHelp =
    "Without --port it looks at COM1 to COM4 and at every COM port that ports lists.";
#else
constexpr std::string_view kProbeHelp =
    "Without --port it looks at COM1 to COM4 and at every serial device that ports lists, "
    "and for a device that answers and no COM name stands for, says which line under "
    "[Ports] of ZalConfig's profile makes it one.";
#endif

// Without --port, every serial device as well, mapped or not.
std::optional<int> Prepare(Job& job, std::vector<PortTarget>& targets) {
  if (job.options.ports.empty()) AddUnmappedDevices(targets, ListPorts(job.profilePath));
  return std::nullopt;
}

void Run(PortRun& run) {
  constexpr const char* kUnfinished = " before the probe had finished";
  if (run.StopRequested()) return run.NoteStop(kUnfinished);
  run.watch().BeginTransfer();
  zal::CDeviceParameters& params = run.params();
  // A begin and an end only: nothing for the run's stop to end between them.
  zal::TransferSession session(params);
  const bool begun = session.Begin() && !run.watch().OutOfStep();
  if (run.watch().LineStopped()) return;
  session.End();
  if (run.StopRequested()) return run.NoteStop(kUnfinished);
  if (run.watch().LineEchoes()) return;
  if (begun)
    run.report().firmware = params.m_byFirmwareRev;
  else
    run.report().problem = RunFailed("something answers, but not as a ZAL device does");
}

// A device that answers is a success, whatever else went wrong on the line.
int Status(const PortReport& r) { return r.firmware ? 0 : 1; }

void Finish(std::vector<PortReport>& reports, const Job& job) {
  if (job.options.ports.empty()) SuggestComNames(reports, job.profilePath);
}

std::string Text(const PortReport& r, bool) {
  std::string out = Pad(r.port.Label(), 24) + "  ";
  if (r.firmware)
    out += "a ZAL device answers, firmware revision " + std::to_string(*r.firmware);
  else
    out += r.problem ? r.problem->words : "no answer";
  out += "\n";
  if (!r.mapHint.empty()) out += "  " + r.mapHint + "\n";
  return WithNotes(out, r);
}

void Json(JsonWriter& j, const PortReport& r) {
  j.Key("answers").Bool(r.firmware.has_value());
  j.Key("mapAs");
  r.mapAs.empty() ? j.Null() : j.String(r.mapAs);
}

}  // namespace

extern const CommandInfo kProbeCommand = {
    .command = Command::Probe,
    .name = "probe",
    .summary = "look for devices on the ports",
    .help = kProbeHelp,
    .example = "probe",
    .options = kPortOption,
    .prepare = Prepare,
    .run = Run,
    .status = Status,
    .finish = Finish,
    .text = Text,
    .json = Json,
};

}  // namespace zalctl
