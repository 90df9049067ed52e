// zalctl set: the values named on the command line, onto the device.
#include "command_table.h"
#include "job.h"
#include "printing.h"
#include "write_run.h"

namespace zalctl {
namespace {

// The assignments are kept as written; Prepare parses and checks them. Giving no NAME=VALUE is bad
// input.
zal::Result<void> Arguments(const std::vector<std::string>& words, Options& o) {
  if (words.empty())
    return zal::BadInput("set needs at least one NAME=VALUE, such as ShutdownDelay=120s");
  o.assignments = words;
  return {};
}

// Each parameter may be named once. "ShutdownDelay=1 ShutdownDelay=2" refuses with "ShutdownDelay
// is named twice" before any port is opened, as does any assignment ParseAssignment rejects.
std::optional<int> Prepare(Job& job, std::vector<PortTarget>&) {
  std::array<bool, zal::kParameterCount> named{};
  for (const std::string& a : job.options.assignments) {
    auto assignment = ParseAssignment(a);
    if (!assignment.ok()) return Refuse(assignment.error().words);
    const Assignment& as = assignment.value();
    const std::size_t i = IndexOf(*as.parameter);
    if (named[i]) return Refuse(std::string(as.parameter->key) + " is named twice");
    named[i] = true;
    // The value goes into the job's file at its parameter's index; givenAs keeps the text after
    // the first '=', such as "120s" from "ShutdownDelay=120s", as the user wrote it.
    job.file.values[i] = as.value;
    job.givenAs[i] = a.substr(a.find('=') + 1);
  }
  return std::nullopt;
}

}  // namespace

// The row is given to WritingCommand with only what set adds: its synopsis, its help, its example
// and its two steps.
extern const CommandInfo kSetCommand = WritingCommand({
    .command = Command::Set,
    .name = "set",
    .synopsis = "NAME=VALUE...",
    .summary = "change the named values, write, read back and report",
    .help = "A bare number is in device units; 120s, 4000ms, 15min, 1.5s and 7.2V name their unit. "
            "Each value is checked against the range that ZalConfig accepts.",
    .example = "-p COM1 set ShutdownDelay=120s BeepTime=10s",
    .namesParameters = true,
    .arguments = Arguments,
    .prepare = Prepare,
});

}  // namespace zalctl
