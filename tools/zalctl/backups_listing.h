// zalctl backups: the backups kept, per port, newest first; as text and as JSON.
#pragma once

#include <string>
#include <vector>

#include "backup_store.h"

namespace zalctl {

std::string BackupsText(const std::string& directory, const std::vector<PortBackups>& ports);
std::string BackupsJson(const std::string& directory, const std::vector<PortBackups>& ports);

}  // namespace zalctl
