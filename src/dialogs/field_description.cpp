/*
 * Builds a field's spoken description from its unit's translated words and its accepted range. The
 * upper bound is already limited to what the device member can hold.
 */
#include "dialogs/field_description.h"

#include "framework/ddx_rules.h"
#include "framework/translation.h"

namespace zal {

// The units' words (the core's), for the catalogue.
[[maybe_unused]] constexpr const char* kUnitWords[] = {N_("milliseconds"), N_("seconds"),
                                                       N_("minutes"), N_("volts")};

std::string FieldDescription(const ConfigField& field) {
  return TrFormat("%1, %2 to %3", {Tr(field.Unit().words), ddx::FormatDouble(field.MinEntry()),
                                   ddx::FormatDouble(field.MaxEntry())});
}

}  // namespace zal
