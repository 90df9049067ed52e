// zalctl defaults: the values a device holds from the factory, as a configuration file.
#include "command_table.h"
#include "config/parameter_values.h"
#include "config/config_text.h"
#include "json_writer.h"
#include "options.h"
#include "printing.h"
#include "report.h"

namespace zalctl {
namespace {

// The defaults are formatted with no firmware revision, since no device is read.
std::string DefaultsText() { return zal::FormatConfigText(zal::kDefaultValues, std::nullopt); }

// The JSON holds the values as an object and also the same configuration text under text.values,
// so a caller can save it as a file.
std::string DefaultsJson() {
  JsonWriter j;
  BeginReport(j).Key("command").String("defaults");
  ValuesObject(j.Key("values"), zal::kDefaultValues);
  j.Key("text").BeginObject().Key("values").String(DefaultsText()).EndObject();
  j.EndObject();
  return j.str();
}

// Text already ends its own lines, while the JSON object gets a newline added.
int Alone(const Options& o) { return PrintAll(o.json ? DefaultsJson() + "\n" : DefaultsText()); }

}  // namespace

extern const CommandInfo kDefaultsCommand = {
    .command = Command::Defaults,
    .name = "defaults",
    .summary = "print the device defaults; no device needed",
    .example = "defaults > factory.ini",
    .withoutPort = "needs no device",
    .alone = Alone,
};

}  // namespace zalctl
