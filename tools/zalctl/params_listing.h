// zalctl params: each parameter with its device unit, the unit the program shows, the
// range it accepts, its default and what it does, from the command table.
#pragma once

#include <string>

namespace zalctl {

std::string ParamsText();
/// One JSON object, one line, no line ending.
std::string ParamsJson();

}  // namespace zalctl
