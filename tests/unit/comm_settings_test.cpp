// The Win32 port's settings as plain values: the DCB and COMMTIMEOUTS of the device link,
// the meaning of CreateFile's error codes, and port names in the device namespace. Built
// and run on every system, so that a fault shows on Linux as well as under Wine.
#include "platform/serial/comm_settings.h"
#include "platform/serial/comm_errors.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/serial/port_names.h"

namespace zal {
namespace {

TEST(CommState, IsTheDeviceLinksDcbWithEveryOtherFieldZero) {
  const CommState s = ZalCommState();
  EXPECT_EQ(s.DCBlength, 28u);
  EXPECT_EQ(s.BaudRate, 9600u);
  EXPECT_EQ(s.fBinary, 1u);
  EXPECT_EQ(s.ByteSize, 8);
  EXPECT_EQ(s.Parity, 0) << "NOPARITY";
  EXPECT_EQ(s.StopBits, 0) << "ONESTOPBIT";
  // No parity check, no flow control, DTR and RTS off, nothing replaced or discarded.
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
           {"fParity", s.fParity},
           {"fOutxCtsFlow", s.fOutxCtsFlow},
           {"fOutxDsrFlow", s.fOutxDsrFlow},
           {"fDtrControl", s.fDtrControl},
           {"fDsrSensitivity", s.fDsrSensitivity},
           {"fTXContinueOnXoff", s.fTXContinueOnXoff},
           {"fOutX", s.fOutX},
           {"fInX", s.fInX},
           {"fErrorChar", s.fErrorChar},
           {"fNull", s.fNull},
           {"fRtsControl", s.fRtsControl},
           {"fAbortOnError", s.fAbortOnError},
           {"XonLim", s.XonLim},
           {"XoffLim", s.XoffLim},
           {"XonChar", static_cast<std::uint32_t>(s.XonChar)},
           {"XoffChar", static_cast<std::uint32_t>(s.XoffChar)},
           {"ErrorChar", static_cast<std::uint32_t>(s.ErrorChar)},
           {"EofChar", static_cast<std::uint32_t>(s.EofChar)},
           {"EvtChar", static_cast<std::uint32_t>(s.EvtChar)},
       })
    EXPECT_EQ(value, 0u) << name;
}

TEST(CommTimeouts, AreTheDeviceLinksByDefault) {
  const CommTimeouts t = ZalCommTimeouts(PortTimeouts{});
  EXPECT_EQ(t.ReadIntervalTimeout, 1000u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 50u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 1000u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 50u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 1000u);
}

TEST(CommTimeouts, EachFieldTakesItsOwnTimeoutAndStaysInADword) {
  using std::chrono::milliseconds;
  const CommTimeouts t = ZalCommTimeouts(
      {milliseconds(7), milliseconds(3), milliseconds(250), milliseconds(2), milliseconds(300)});
  EXPECT_EQ(t.ReadIntervalTimeout, 7u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 3u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 250u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 2u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 300u);

  // 0xFFFFFFFF is the most a DWORD holds; a negative time is none.
  const CommTimeouts edge =
      ZalCommTimeouts({milliseconds(-5), milliseconds(0), milliseconds(0x1'0000'0000LL),
                       milliseconds(1), milliseconds(1)});
  EXPECT_EQ(edge.ReadIntervalTimeout, 0u);
  EXPECT_EQ(edge.ReadTotalTimeoutConstant, 0xFFFFFFFFu);
}

struct ErrorCase {
  std::uint32_t code;
  const char* name;
  OpenFailure failure;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Win32OpenError : public testing::TestWithParam<ErrorCase> {};

TEST_P(Win32OpenError, SaysWhatKeptThePortFromOpening) {
  EXPECT_EQ(OpenFailureOfWin32Error(GetParam().code), GetParam().failure);
}

// The codes as Windows documents them (winerror.h).
INSTANTIATE_TEST_SUITE_P(
    Codes, Win32OpenError,
    testing::Values(ErrorCase{2, "ERROR_FILE_NOT_FOUND", OpenFailure::NoSuchDevice},
                    ErrorCase{3, "ERROR_PATH_NOT_FOUND", OpenFailure::NoSuchDevice},
                    ErrorCase{123, "ERROR_INVALID_NAME", OpenFailure::NoSuchDevice},
                    ErrorCase{55, "ERROR_DEV_NOT_EXIST", OpenFailure::NoSuchDevice},
                    ErrorCase{1167, "ERROR_DEVICE_NOT_CONNECTED", OpenFailure::NoSuchDevice},
                    ErrorCase{1617, "ERROR_DEVICE_REMOVED", OpenFailure::NoSuchDevice},
                    // The serial driver refuses a second open of a port with access denied.
                    ErrorCase{5, "ERROR_ACCESS_DENIED", OpenFailure::Busy},
                    ErrorCase{32, "ERROR_SHARING_VIOLATION", OpenFailure::Busy},
                    ErrorCase{2404, "ERROR_DEVICE_IN_USE", OpenFailure::Busy},
                    ErrorCase{1314, "ERROR_PRIVILEGE_NOT_HELD", OpenFailure::PermissionDenied},
                    ErrorCase{87, "ERROR_INVALID_PARAMETER", OpenFailure::Other},
                    ErrorCase{1, "ERROR_INVALID_FUNCTION", OpenFailure::Other}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Win32DevicePath, ComNamesGoThroughTheDeviceNamespacePathsStayAsTheyAre) {
  EXPECT_EQ(Win32DevicePath("COM1"), R"(\\.\COM1)");
  EXPECT_EQ(Win32DevicePath("COM10"), R"(\\.\COM10)") << "a bare COM10 names a file";
  EXPECT_EQ(Win32DevicePath("COM256"), R"(\\.\COM256)");
  EXPECT_EQ(Win32DevicePath(R"(\\.\COM3)"), R"(\\.\COM3)");
  EXPECT_EQ(Win32DevicePath(R"(\\?\GLOBALROOT\Device\Serial0)"),
            R"(\\?\GLOBALROOT\Device\Serial0)");
  EXPECT_EQ(Win32DevicePath(R"(C:\ports\COM1)"), R"(C:\ports\COM1)");
  EXPECT_EQ(Win32DevicePath("COM1:"), "COM1:");
}

}  // namespace
}  // namespace zal
