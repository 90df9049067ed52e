// zalctl backups: the backups that write, set and undo keep, by device, newest first.
#include "backups_listing.h"
#include "command_table.h"
#include "options.h"
#include "printing.h"
#include "config/backups/backup_store.h"
#include "platform/files/backup_location.h"

namespace zalctl {
namespace {

// If the backup directory cannot be found, Refuse gives the exit status after saying why.
// Otherwise every device's backups are listed and printed, JSON with a newline added.
int Alone(const Options& o) {
  const zal::Result<std::string> backups = zal::BackupDirectory();
  if (!backups.ok()) return Refuse(backups.error().words);
  const std::string& directory = backups.value();
  const std::vector<zal::DeviceBackups> devices = zal::BackupStore(directory).List();
  return PrintAll(o.json ? BackupsJson(directory, devices) + "\n"
                         : BackupsText(directory, devices));
}

}  // namespace

// The row has only an alone step and no CommandOptions; withoutPort is what the help says about
// --port.
extern const CommandInfo kBackupsCommand = {
    .command = Command::Backups,
    .name = "backups",
    .summary = "list the backups that write, set and undo keep, newest first",
    .example = "backups",
    .withoutPort = "lists the backups of every port",
    .alone = Alone,
};

}  // namespace zalctl
