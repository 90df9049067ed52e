// zalctl read: the device's values and its firmware revision, as the configuration file.
#include "command_table.h"
#include "config/config_text.h"
#include "port_run.h"
#include "report.h"

namespace zalctl {
namespace {

// When the read failed, the values text is empty and ValuesText writes the rest of the report.
// When it succeeded, the file carries the firmware revision that was read.
std::string Text(const PortReport& r, bool batch) {
  return ValuesText(r, batch, r.before ? zal::FormatConfigText(*r.before, r.firmware) : "");
}

// "values" is written only when the device was read; ReadMembers adds the members common to read
// reports.
void Json(JsonWriter& j, const PortReport& r) {
  if (r.before) ValuesObject(j.Key("values"), *r.before);
  ReadMembers(j, r, "values");
}

}  // namespace

// Reads only and takes only --port. The file it prints is in device units, as write and verify
// take it.
extern const CommandInfo kReadCommand = {
    .command = Command::Read,
    .name = "read",
    .summary = "read the device and print its configuration file",
    .help =
        "The file is in device units (milliseconds, tenths of a volt), as write and verify take "
        "it.",
    .example = "-p COM1 read > rack3.ini",
    .options = kPortOption,
    .run = PortRun::ReadOnly,
    .text = Text,
    .json = Json,
};

}  // namespace zalctl
