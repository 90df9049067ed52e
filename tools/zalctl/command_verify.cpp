// zalctl verify: the device's values against a file's.
#include "command_table.h"
#include "input_file.h"
#include "job.h"
#include "options.h"
#include "port_run.h"
#include "report.h"

namespace zalctl {
namespace {

// Exactly one word is taken, the file name or - for standard input, and it goes into the options.
// No word, or more than one, is refused as bad input by TakeOneFile.
zal::Result<void> Arguments(const std::vector<std::string>& words, Options& o) {
  return TakeOneFile("verify", words, o);
}

// Reads and parses the file before any port is used. Returns nullopt once the file names at least
// one parameter, and otherwise the value Refuse gives for the message. The port targets are left
// untouched.
std::optional<int> Prepare(Job& job, std::vector<PortTarget>&) {
  return TakeConfigFile(job, "compare");
}

void Run(PortRun& run) {
  // Without the device's values there is nothing to compare. The words passed in finish
  // ReadBefore's message if the read fails.
  if (!run.ReadBefore(" before the comparison had finished")) return;
  PortReport& report = run.report();
  const Job& job = run.job();
  const zal::ParameterValues before = *report.before;
  // Over builds the full set of values the file asks for on top of what was read. Each index where
  // that differs from the device is recorded, in table order. For example, wanted[i] = 60000
  // against before[i] = 30000 pushes i.
  const zal::ParameterValues wanted = job.file.Over(before);
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (wanted[i] != before[i]) report.differences.push_back(i);
  // Kept so that Text and Json can show the file's value beside the device's for each difference.
  report.target = wanted;
  // Noted only when both the file and the device give a revision. It never enters differences, so
  // it cannot change the exit status.
  if (job.file.firmwareRev && report.firmware && *job.file.firmwareRev != *report.firmware)
    report.notes.push_back("FirmwareRev: the file says " + std::to_string(*job.file.firmwareRev) +
                           ", the device has " + std::to_string(*report.firmware) +
                           " (not a configuration value; not counted as a difference)");
}

// Differences are exit status 3, unless something failed.
int Status(const PortReport& r) {
  // A failure outranks differences: errors or a problem give 1 even when differences were found.
  // Otherwise any difference gives 3 and none gives 0.
  if (!r.errors.empty() || r.problem) return 1;
  return r.differences.empty() ? 0 : 3;
}

std::string Text(const PortReport& r, bool) {
  // With no values read there is no table, only the notes.
  if (!r.before) return WithNotes("", r);
  const std::string label = r.port.Label();
  if (r.differences.empty()) return WithNotes(label + ": the device matches the file\n", r);
  // Singular or plural by count, e.g. "rack: 1 difference" or "rack: 4 differences".
  std::string out = label + ": " + std::to_string(r.differences.size()) +
                    (r.differences.size() == 1 ? " difference\n" : " differences\n");
  // The header row uses the same widths as the rows below: the key column, then two right-aligned
  // columns of 10.
  out += "  " + Pad("", kKeyWidth) + PadLeft("device", 10) + "  " + PadLeft("file", 10) + "\n";
  for (std::size_t i : r.differences)
    out += "  " + Pad(Key(i), kKeyWidth) + PadLeft(std::to_string((*r.before)[i]), 10) + "  " +
           PadLeft(std::to_string((*r.target)[i]), 10) + "\n";
  return WithNotes(out, r);
}

void Json(JsonWriter& j, const PortReport& r) {
  // Target is set only after a successful read, so the differences member is written only
  // alongside the values.
  if (r.before) ValuesObject(j.Key("values"), *r.before);
  if (r.target) DifferencesMember(j, r);
  ReadMembers(j, r, "values");
}

}  // namespace

extern const CommandInfo kVerifyCommand = {
    .command = Command::Verify,
    .name = "verify",
    .synopsis = "FILE|-",
    .summary = "read the device and list where it differs from FILE",
    .help = "Exit status 3 when the device differs.",
    .example = "-p COM1 verify rack3.ini",
    .options = kPortOption,
    .arguments = Arguments,
    .prepare = Prepare,
    .run = Run,
    .status = Status,
    .text = Text,
    .json = Json,
};

}  // namespace zalctl
