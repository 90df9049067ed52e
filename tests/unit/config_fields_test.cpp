// The main dialog's field table against the command table: read from the table alone, with
// no dialog made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogs/config_fields.h"

namespace zal {
namespace {

// A field shows its value in a unit of its parameter's device unit, one that zalctl takes
// for the same parameter, so that what the dialog shows can be typed to zalctl as it is.
TEST(ConfigFields, ShowAUnitThatZalctlTakesForTheSameParameter) {
  for (const ConfigField& f : kConfigFields) {
    const ParameterInfo& p = f.Parameter();
    SCOPED_TRACE(std::string(p.key));
    EXPECT_EQ(f.Unit().deviceUnit, p.unit);
    const auto taken = UnitsOf(p.unit);
    EXPECT_TRUE(std::any_of(taken.begin(), taken.end(), [&](const ValueUnit& u) {
      return u.symbol == f.Unit().symbol && u.devicePerUnit == f.Unit().devicePerUnit;
    }));
  }
}

}  // namespace
}  // namespace zal
