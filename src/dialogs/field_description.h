// What a screen reader says of a number field of the main dialog besides its name (its
// label gives that): the unit shown beside it, in words, and the range of entries that it
// accepts, e.g. "seconds, 10 to 6000".
#pragma once

#include <string>

#include "dialogs/config_fields.h"

namespace zal {

std::string FieldDescription(const ConfigField& field);

}  // namespace zal
