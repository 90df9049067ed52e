// zalctl write: the values a configuration file names, onto the device.
#include "command_table.h"
#include "input_file.h"
#include "job.h"
#include "write_run.h"

namespace zalctl {
namespace {

// Takes exactly one file word, the same way verify does.
zal::Result<void> Arguments(const std::vector<std::string>& words, Options& o) {
  return TakeOneFile("write", words, o);
}

// The same reading and checks as verify. "write" only fills the refusal given when the file names
// no parameter.
std::optional<int> Prepare(Job& job, std::vector<PortTarget>&) {
  return TakeConfigFile(job, "write");
}

}  // namespace

// This entry is passed through WritingCommand. Unlike verify's entry, it sets no run, status, text
// or json here.
extern const CommandInfo kWriteCommand = WritingCommand({
    .command = Command::Write,
    .name = "write",
    .synopsis = "FILE|-",
    .summary =
        "write the values that FILE (or standard input) names; the others keep the device's. "
        "Reads back and reports each value",
    .help = "Only the values that change are written, after a backup of what the device held; each "
            "is first checked against the range that ZalConfig accepts.",
    .example = "-p COM1 write rack3.ini",
    .arguments = Arguments,
    .prepare = Prepare,
});

}  // namespace zalctl
