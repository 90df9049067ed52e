// zalctl ports: the serial devices, and whether each may be opened.
#include "command_table.h"
#include "options.h"
#include "platform/profile/profile_location.h"
#include "port_target.h"
#include "ports_listing.h"
#include "printing.h"

namespace zalctl {
namespace {

#ifdef _WIN32
// The summary depends on the platform: on Windows it lists the COM ports the system knows;
// elsewhere it lists device paths and the COM names mapped to them under [Ports] of the profile.
constexpr std::string_view kPortsHelp =
    "list the COM ports that the system knows, and whether you may open each";
#else
constexpr std::string_view kPortsHelp =
    "list the serial devices, the COM name each stands for under [Ports] of ZalConfig's "
    "profile, and whether you may open it";
#endif

// The listing is built from the profile path found for kProgramName, then printed as JSON with a
// newline or as text.
int Alone(const Options& o) {
  const PortsListing listing = ListPorts(zal::ProfilePath(kProgramName));
  return PrintAll(o.json ? PortsJson(listing) + "\n" : PortsText(listing));
}

}  // namespace

// Takes no CommandOptions; with no --port it lists every serial device.
extern const CommandInfo kPortsCommand = {
    .command = Command::Ports,
    .name = "ports",
    .summary = kPortsHelp,
    .example = "ports --json",
    .withoutPort = "lists every serial device",
    .alone = Alone,
};

}  // namespace zalctl
