// The one message after a transfer whose port did not open, for the errors with which
// Windows refuses to open a COM port: the port maps GetLastError's code to a cause with the
// same table as the system's serial port, and the program's words follow from that cause.
// Wine produces neither a busy port nor access denied, so the words for them are checked
// here rather than under the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/device_parameters.h"
#include "config/port_setting.h"
#include "dialogs/open_failure_message.h"
#include "link/open_failures.h"
#include "platform/serial/comm_errors.h"
#include "platform/serial/device_facts.h"
#include "platform/serial/port_names.h"

namespace zal {
namespace {

// A port that CreateFile refused with `error`: it records what would have gone out.
class RefusingPort : public ISerialPort {
 public:
  RefusingPort(std::uint32_t error, int& writes) : error_(error), writes_(writes) {}
  bool Open(const std::string& name) override {
    device_ = Win32DevicePath(name);
    return false;
  }
  bool ApplyLineSettings() override { return false; }
  bool ApplyTimeouts(const PortTimeouts&) override { return false; }
  std::size_t Write(const std::uint8_t*, std::size_t) override {
    ++writes_;
    return 0;
  }
  ReadResult Read(std::uint8_t*, std::size_t) override { return {0, ReadEnd::Failed}; }
  void Close(bool) override {}
  OpenError LastOpenError() const override {
    return {OpenFailureOfWin32Error(error_), device_, static_cast<int>(error_)};
  }

 private:
  std::uint32_t error_;
  int& writes_;
  std::string device_;
};

// The message of one whole transfer of `kind` on COM3 whose every open fails with `error`.
std::string MessageAfterTransfer(std::uint32_t error, TransferKind kind) {
  int writes = 0;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<RefusingPort>(error, writes); };
  CPortSetting port;
  port.m_nPort = 2;
  CDeviceParameters params(link, port);
  OpenFailureCollector failures(link);
  params.Session(true);
  if (kind == TransferKind::Read)
    params.ReadAll(nullptr);
  else
    params.WriteAll(nullptr);
  params.Session(false);
  EXPECT_EQ(writes, 0) << "a port that did not open was written to";
  EXPECT_EQ(failures.failedOpens(), 15);
  if (!failures.lastError()) return {};
  return OpenFailureMessage(kind, failures, GatherFacts(*failures.lastError(), std::string()));
}

struct WordsCase {
  std::uint32_t code;
  const char* name;
  TransferKind kind;
  const char* text;  // the whole message
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kBusyRead =
    "COM3 (\\\\.\\COM3) could not be opened: busy: another program has the port open.\n"
    "Nothing was sent to the controller, so nothing was read.\n"
    "Windows answers \"access denied\" for a port that another program holds, and does not "
    "tell which program it is.\n"
    "Close the program that uses it (a terminal program, ZalConfig, another zalctl), then "
    "read again.";

class Win32OpenFailureWords : public testing::TestWithParam<WordsCase> {};

TEST_P(Win32OpenFailureWords, NameThePortTheCauseAndWhatToDo) {
  EXPECT_EQ(MessageAfterTransfer(GetParam().code, GetParam().kind), GetParam().text);
}

// The codes as Windows documents them (winerror.h).
INSTANTIATE_TEST_SUITE_P(
    Codes, Win32OpenFailureWords,
    testing::Values(
        // The serial driver answers a second open of a port with access denied.
        WordsCase{5, "ERROR_ACCESS_DENIED", TransferKind::Read, kBusyRead},
        WordsCase{32, "ERROR_SHARING_VIOLATION", TransferKind::Read, kBusyRead},
        WordsCase{2404, "ERROR_DEVICE_IN_USE", TransferKind::Read, kBusyRead},
        WordsCase{
            5, "ERROR_ACCESS_DENIED_on_a_write", TransferKind::Write,
            "COM3 (\\\\.\\COM3) could not be opened: busy: another program has the port open.\n"
            "Nothing was sent to the controller, so nothing was written.\n"
            "Windows answers \"access denied\" for a port that another program holds, and "
            "does not tell which program it is.\n"
            "Close the program that uses it (a terminal program, ZalConfig, another "
            "zalctl), then write again."},
        WordsCase{1314, "ERROR_PRIVILEGE_NOT_HELD", TransferKind::Read,
                  "COM3 (\\\\.\\COM3) could not be opened: permission denied.\n"
                  "Nothing was sent to the controller, so nothing was read.\n"
                  "Windows does not let this user use the port: ask the administrator\n"
                  "When that is done, read again."}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

// A port that is not there: the serial ports Windows knows differ from system to system,
// what comes before and after them does not.
TEST(Win32OpenFailureWords, AMissingPortSaysSoAndHowToChooseOne) {
  for (const std::uint32_t code :
       {2u /* ERROR_FILE_NOT_FOUND */, 1167u /* ERROR_DEVICE_NOT_CONNECTED */}) {
    const std::string text = MessageAfterTransfer(code, TransferKind::Read);
    EXPECT_EQ(text.rfind("COM3 (\\\\.\\COM3) could not be opened: no such device \\\\.\\COM3.\n"
                         "Nothing was sent to the controller, so nothing was read.\n",
                         0),
              0u)
        << code << ": " << text;
    const std::string last =
        "\nPlug the adapter in, or choose the device for COM3 in COM Setup..., then read again.";
    EXPECT_TRUE(text.size() > last.size() &&
                text.compare(text.size() - last.size(), last.size(), last) == 0)
        << code << ": " << text;
  }
}

}  // namespace
}  // namespace zal
