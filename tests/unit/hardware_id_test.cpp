// The ids Windows gives USB serial adapters, in the forms their bus drivers write them.
#include "platform/serial/hardware_id.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zal {
namespace {

struct IdCase {
  const char* id;
  const char* vid;
  const char* pid;
  const char* serial;
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << (*c.id ? c.id : "(empty)"); }

class HardwareIds : public testing::TestWithParam<IdCase> {};

TEST_P(HardwareIds, GiveVendorProductAndSerial) {
  const IdCase& c = GetParam();
  const HardwareIdentity got = ParseHardwareId(c.id);
  EXPECT_EQ(got.vendorId, c.vid) << c.id;
  EXPECT_EQ(got.productId, c.pid) << c.id;
  EXPECT_EQ(got.serial, c.serial) << c.id;
}

const IdCase kIds[] = {
    // FTDI on the USB bus, and on its own bus with port A's letter after the serial number.
    {R"(USB\VID_0403&PID_6001\A1B2C3)", "0403", "6001", "A1B2C3"},
    {R"(FTDIBUS\VID_0403+PID_6001+A1B2C3A\0000)", "0403", "6001", "A1B2C3"},
    {R"(FTDIBUS\VID_0403+PID_6010+FT4XYZB\0000)", "0403", "6010", "FT4XYZ"},
    // A CH340 reports no serial number: the third part is Windows' own, with '&' in it.
    {R"(USB\VID_1A86&PID_7523\5&2A1B3C4D&0&2)", "1a86", "7523", ""},
    // CP210x, whose serial number is often the factory's "0001".
    {R"(USB\VID_10C4&PID_EA60\0001)", "10c4", "ea60", "0001"},
    {R"(USB\VID_10C4&PID_EA60\01C3F0A2)", "10c4", "ea60", "01C3F0A2"},
    // Hardware ids: the ids, a revision, no serial; lower case as some drivers write them.
    {R"(USB\VID_0403&PID_6001&REV_0600)", "0403", "6001", ""},
    {R"(usb\vid_067b&pid_2303)", "067b", "2303", ""},
    // A composite device's interface: the ids, and Windows' id of the interface.
    {R"(USB\VID_2341&PID_0043&MI_00\6&1B2F3A4&0&0000)", "2341", "0043", ""},
    // Ports of no USB adapter, and ids that are not what they seem.
    {R"(ACPI\PNP0501\1)", "", "", ""},
    {R"(ROOT\PORTS\0000)", "", "", ""},
    {R"(USB\VID_04&PID_6001\X)", "", "", ""},
    {R"(USB\VID_04G3&PID_6001\X)", "", "", ""},
    {R"(USB\PID_6001\X)", "", "", ""},
    {R"(FTDIBUS\VID_0403+PID_6001+A\0000)", "0403", "6001", ""},
    {"USB", "", "", ""},
    {"", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Forms, HardwareIds, testing::ValuesIn(kIds));

}  // namespace
}  // namespace zal
