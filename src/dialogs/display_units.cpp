#include "dialogs/display_units.h"

namespace zal {

std::string UnitLabel(const ValueUnit& unit) { return "[" + std::string(unit.symbol) + "]"; }

}  // namespace zal
