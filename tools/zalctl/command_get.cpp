// zalctl get: the named values of the device, one NAME=VALUE line each.
#include "command_table.h"
#include "job.h"
#include "options.h"
#include "port_run.h"
#include "printing.h"
#include "report.h"

namespace zalctl {
namespace {

// The words are kept as given; Prepare checks them against the parameters. Giving no names is bad
// input.
zal::Result<void> Arguments(const std::vector<std::string>& words, Options& o) {
  if (words.empty())
    return zal::BadInput("get needs at least one parameter's name, such as ShutdownDelay");
  o.getNames = words;
  return {};
}

// Each name becomes its parameter's index, in the order given. A name given twice is kept twice
// and printed twice. An unknown name refuses the run before any port is opened.
std::optional<int> Prepare(Job& job, std::vector<PortTarget>&) {
  for (const std::string& name : job.options.getNames) {
    const zal::ParameterInfo* p = zal::FindParameter(name);
    if (!p) return Refuse(UnknownParameter(name));
    job.chosen.push_back(IndexOf(*p));
  }
  return std::nullopt;
}

// Lines are written only when the device was read (r.before). For example, "get ShutdownDelay
// BootTime" gives two NAME=VALUE lines in that order.
std::string Text(const PortReport& r, bool batch) {
  std::string values;
  if (r.before)
    for (std::size_t i : r.chosen) values += Key(i) + "=" + std::to_string((*r.before)[i]) + "\n";
  return ValuesText(r, batch, values);
}

// Without a read there are no values to give, so nothing is added.
void Json(JsonWriter& j, const PortReport& r) {
  if (!r.before) return;
  j.Key("named").BeginObject();
  for (std::size_t i : r.chosen) j.Key(Key(i)).Number((*r.before)[i]);
  j.EndObject();
  ReadMembers(j, r, "values", false);
}

}  // namespace

// Reads only, and takes --port as its only CommandOption.
extern const CommandInfo kGetCommand = {
    .command = Command::Get,
    .name = "get",
    .synopsis = "NAME...",
    .summary = "read the device and print the named values",
    .help = "One NAME=VALUE line per name, in device units, in the order given.",
    .example = "-p COM1 get ShutdownDelay BootTime",
    .options = kPortOption,
    .namesParameters = true,
    .arguments = Arguments,
    .prepare = Prepare,
    .run = PortRun::ReadOnly,
    .text = Text,
    .json = Json,
};

}  // namespace zalctl
