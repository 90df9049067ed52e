#include "dialogs/display_units.h"

#include "framework/translation.h"

namespace zal {

// The labels UnitLabel makes, for the catalogue: a template holds them in English and the
// backend looks them up with the template's other texts.
[[maybe_unused]] constexpr const char* kUnitLabels[] = {N_("[ms]"), N_("[s]"), N_("[min]"),
                                                        N_("[V]")};

std::string UnitLabel(const ValueUnit& unit) { return "[" + std::string(unit.symbol) + "]"; }

}  // namespace zal
