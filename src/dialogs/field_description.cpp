#include "dialogs/field_description.h"

#include "framework/ddx_rules.h"

namespace zal {

std::string FieldDescription(const ConfigField& field) {
  return std::string(field.Unit().words) + ", " + ddx::FormatDouble(field.MinEntry()) + " to " +
         ddx::FormatDouble(field.MaxEntry());
}

}  // namespace zal
