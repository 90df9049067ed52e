// zalctl backups: the backups kept, per device, newest first; as text and as JSON. Names
// are shown with their control characters escaped.
#pragma once

#include <string>
#include <vector>

#include "backup_store.h"

namespace zalctl {

std::string BackupsText(const std::string& directory, const std::vector<DeviceBackups>& devices);
std::string BackupsJson(const std::string& directory, const std::vector<DeviceBackups>& devices);

}  // namespace zalctl
