// zalctl backups: the backups kept, per device, newest first; as text and as JSON. Names
// are shown with their control characters escaped.
#pragma once

#include <string>
#include <vector>

#include "config/backups/backup_store.h"

namespace zalctl {

std::string BackupsText(const std::string& directory,
                        const std::vector<zal::DeviceBackups>& devices);
std::string BackupsJson(const std::string& directory,
                        const std::vector<zal::DeviceBackups>& devices);

}  // namespace zalctl
