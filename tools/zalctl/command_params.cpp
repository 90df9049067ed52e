// zalctl params: the parameters, their units, ranges and defaults, without a device.
#include "command_table.h"
#include "options.h"
#include "params_listing.h"
#include "printing.h"

namespace zalctl {
namespace {

int Alone(const Options& o) { return PrintAll(o.json ? ParamsJson() + "\n" : ParamsText()); }

}  // namespace

extern const CommandInfo kParamsCommand = {
    .command = Command::Params,
    .name = "params",
    .summary =
        "list the parameters: units, the range ZalConfig accepts, defaults; no device needed",
    .help =
        "Each parameter's name, its device unit, the unit ZalConfig shows it in, the range it "
        "accepts, its default and what it does.",
    .example = "params --json",
    .withoutPort = "needs no device",
    .alone = Alone,
};

}  // namespace zalctl
