// The conversions between device units and the units the dialog shows, worked by hand.
#include <gtest/gtest.h>

#include "config/device_units.h"

namespace zal {
namespace {

TEST(DeviceUnits, ShownValuesAreCutNotRounded) {
  EXPECT_EQ(ToShown(120000, kSeconds), 120u);
  EXPECT_EQ(ToShown(1999, kSeconds), 1u);
  EXPECT_EQ(ToShown(999, kSeconds), 0u);
  EXPECT_EQ(ToShown(4294967295u, kSeconds), 4294967u);
  EXPECT_EQ(ToShown(900000, kMinutes), 15u);
  EXPECT_EQ(ToShown(119999, kMinutes), 1u);
  EXPECT_EQ(ToShown(4294967295u, kMinutes), 71582u);
}

TEST(DeviceUnits, ShownValuesScaleBackToDeviceUnits) {
  EXPECT_EQ(ToDevice(4294967, kSeconds), 4294967000u);
  EXPECT_EQ(ToDevice(65, kSeconds), 65000u);
  EXPECT_EQ(ToDevice(71582, kMinutes), 4294920000u);
  EXPECT_EQ(ToDevice(15, kMinutes), 900000u);
}

}  // namespace
}  // namespace zal
