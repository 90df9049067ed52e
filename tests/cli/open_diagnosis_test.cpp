// The words for a port that does not open, from facts a test chooses.
#include <gtest/gtest.h>

#include "open_diagnosis.h"

namespace zalctl {
namespace {

// Name and device are the same path, so the message names it once ("/dev/ttyUSB0: ..."), while
// Named gives "COM1 (/dev/ttyUSB0)".
PortTarget Path(const std::string& path) {
  PortTarget t;
  t.name = path;
  t.device = path;
  return t;
}

PortTarget Named(const std::string& name, const std::string& device, bool fromProfile = false) {
  PortTarget t;
  t.name = name;
  t.device = device;
  t.fromProfile = fromProfile;
  return t;
}

using zal::OpenFailure;

TEST(ExplainOpenError, NoSuchDeviceListsTheSerialDevicesThatExist) {
  DeviceFacts f;
  f.profilePath = "/home/ann/.config/ZalConfig.INI";
  f.serialDevices = {"/dev/ttyUSB1", "/dev/serial/by-id/usb-FTDI_FT232R-if00 -> ../../ttyUSB1"};
  // The devices found are listed as given, a by-id line with its link target included, followed by
  // the --port instruction.
  EXPECT_EQ(ExplainOpenError(Path("/dev/ttyUSB0"),
                             {OpenFailure::NoSuchDevice, "/dev/ttyUSB0", ENOENT}, f),
            "/dev/ttyUSB0: no such device /dev/ttyUSB0\n"
            "  Serial devices on this system:\n"
            "    /dev/ttyUSB1\n"
            "    /dev/serial/by-id/usb-FTDI_FT232R-if00 -> ../../ttyUSB1\n"
            "  Give one of them with --port");

  // With no devices found, the message lists the patterns searched and suggests a [Ports] line in
  // the profile mapping the port name to a device.
  f.serialDevices.clear();
  const std::string named = ExplainOpenError(Named("COM3", "/dev/ttyS2"),
                                             {OpenFailure::NoSuchDevice, "/dev/ttyS2", ENOENT}, f);
  EXPECT_NE(
      named.find(
          "No serial devices found (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*, /dev/serial/by-id/*)"),
      std::string::npos)
      << named;
  EXPECT_NE(
      named.find(
          "add COM3=/dev/ttyUSB0 (say) to the section [Ports] of /home/ann/.config/ZalConfig.INI"),
      std::string::npos)
      << named;
}

TEST(ExplainOpenError, APortNameWithoutADeviceSaysWhereItCameFrom) {
  DeviceFacts f;
  f.profilePath = "/p/ZalConfig.INI";
  PortTarget t = Named("COM0", "", true);
  // A target with no device at all, chosen by the profile, is reported as a name that stands for
  // no device and says the profile chose it.
  t.device.reset();
  const std::string s = ExplainOpenError(t, {OpenFailure::NoSuchDevice, "", 0}, f);
  EXPECT_EQ(s.substr(0, s.find('\n')), "COM0: this port name stands for no device");
  EXPECT_NE(s.find("ZalConfig's profile /p/ZalConfig.INI chooses COM0"), std::string::npos) << s;
}

TEST(ExplainOpenError, PermissionDeniedNamesTheGroupAndTheFix) {
  DeviceFacts f;
  f.mode = "crw-rw----";
  f.group = "dialout";
  f.user = "ann";
  // When the group grants access and the user is not a member, the words give the usermod command
  // with this group and user.
  f.groupGrantsAccess = true;
  const zal::OpenError denied{OpenFailure::PermissionDenied, "/dev/ttyUSB0", EACCES};
  EXPECT_EQ(ExplainOpenError(Path("/dev/ttyUSB0"), denied, f),
            "/dev/ttyUSB0: permission denied (/dev/ttyUSB0 is crw-rw----, group dialout)\n"
            "  Members of the group dialout may use it. Join it with\n"
            "    sudo usermod -aG dialout ann\n"
            "  then log out and in again");

  f.memberOfGroup = true;  // added to the group, but this session started before
  EXPECT_NE(ExplainOpenError(Path("/dev/ttyUSB0"), denied, f)
                .find("ann is in the group dialout, but this login session is not yet: log out and "
                      "in again"),
            std::string::npos);

  // When the group does not grant access either, the words say so instead of suggesting joining
  // it.
  f.groupGrantsAccess = false;
  EXPECT_NE(
      ExplainOpenError(Path("/dev/ttyUSB0"), denied, f).find("Its group may not use it either"),
      std::string::npos);
}

// Whatever the system tells of the holder, the words end in one instruction, a sentence.
TEST(ExplainOpenError, BusyNamesTheProcessThatHoldsThePort) {
  DeviceFacts f;
  // holdersLock selects the "Locked by:" heading, and each holder is listed as its process id and
  // name.
  f.holders = {{4242, "minicom"}};
  f.holdersLock = true;
  const zal::OpenError busy{OpenFailure::Busy, "/dev/ttyUSB0", EWOULDBLOCK};
  EXPECT_EQ(ExplainOpenError(Named("COM1", "/dev/ttyUSB0"), busy, f),
            "COM1 (/dev/ttyUSB0): busy: another program has the port open\n"
            "  Locked by:\n"
            "    process 4242 (minicom)\n"
            "  Close that program, then try again.");

  // With no holders and holdersComplete at its default, the words fall back to a list of programs
  // that commonly hold the port.
  f.holders.clear();
  EXPECT_EQ(ExplainOpenError(Path("/dev/ttyUSB0"), busy, f),
            "/dev/ttyUSB0: busy: another program has the port open\n"
            "  Close the program that uses it (a terminal program, ModemManager, ZalConfig), "
            "then try again.");

  // When the holder list may be incomplete, the words say why and give the fuser command for this
  // device.
  f.holdersComplete = false;
  EXPECT_EQ(ExplainOpenError(Path("/dev/ttyUSB0"), busy, f),
            "/dev/ttyUSB0: busy: another program has the port open\n"
            "  The system does not tell which process holds it (other users' processes cannot "
            "be looked at); 'sudo fuser -v /dev/ttyUSB0' does.\n"
            "  Close that program, then try again.");

  // ModemManager keeps a newly plugged adapter busy while it probes it.
  f.modemManager = true;
  const std::string probed = ExplainOpenError(Path("/dev/ttyUSB0"), busy, f);
  EXPECT_NE(
      probed.find("\n  ModemManager is running: it opens newly plugged adapters to probe them"),
      std::string::npos)
      << probed;
  EXPECT_NE(
      probed.find("\n  Close that program, or wait a few seconds while ModemManager probes the "
                  "adapter, then try again."),
      std::string::npos)
      << probed;
  // A second "again" would mean two instructions; the ModemManager case must merge its wait into
  // the one closing sentence.
  EXPECT_EQ(probed.find("again", probed.find("again") + 1), std::string::npos)
      << "two instructions: " << probed;
}

TEST(ExplainOpenError, OnWindowsBusySaysWhatAccessDeniedMeans) {
  DeviceFacts f;
  f.windows = true;
  const zal::OpenError busy{OpenFailure::Busy, R"(\\.\COM3)", 5};  // ERROR_ACCESS_DENIED
  // On Windows the busy words explain access denied, name no process, and list another zalctl
  // instead of ModemManager.
  EXPECT_EQ(ExplainOpenError(Named("COM3", R"(\\.\COM3)"), busy, f),
            "COM3 (\\\\.\\COM3): busy: another program has the port open\n"
            "  Windows answers \"access denied\" for a port that another program holds, and "
            "does not tell which program it is.\n"
            "  Close the program that uses it (a terminal program, ZalConfig, another zalctl), "
            "then try again.");
}

// Windows names its own ports, tells nothing of a port's group, and its [Ports] example
// is another COM name.
TEST(ExplainOpenError, OnWindowsAMissingOrRefusedPortIsToldInWindowsTerms) {
  DeviceFacts f;
  f.windows = true;
  f.profilePath = R"(C:\users\ann\AppData\Roaming\ZalConfig.INI)";
  // The Windows suggestion maps the missing name to another COM name (COM7) in the profile's
  // [Ports] section.
  EXPECT_EQ(
      ExplainOpenError(Named("COM9", R"(\\.\COM9)"), {OpenFailure::NoSuchDevice, R"(\\.\COM9)", 2},
                       f),  // ERROR_FILE_NOT_FOUND
      "COM9 (\\\\.\\COM9): no such device \\\\.\\COM9\n"
      "  Windows knows no COM ports: is the adapter plugged in, and its driver installed?\n"
      "  COM9 can stand for any device: add COM9=COM7 (say) to the section [Ports] of "
      "C:\\users\\ann\\AppData\\Roaming\\ZalConfig.INI");
  // Windows denial has no mode or group to report, so the words only send the user to the
  // administrator.
  EXPECT_EQ(ExplainOpenError(Named("COM4", R"(\\.\COM4)"),
                             {OpenFailure::PermissionDenied, R"(\\.\COM4)", 5},
                             f),  // ERROR_ACCESS_DENIED
            "COM4 (\\\\.\\COM4): permission denied\n"
            "  Windows does not let this user use the port: ask the administrator");
}

TEST(ExplainOpenError, SomethingThatIsNoTerminalIsNamedSo) {
  DeviceFacts f;
  f.mode = "-rw-r--r--";
  // The file's mode is shown, and the words say nothing was sent to it.
  EXPECT_EQ(ExplainOpenError(Path("/tmp/x"), {OpenFailure::NotATerminal, "/tmp/x", 0}, f),
            "/tmp/x: /tmp/x is not a serial device (-rw-r--r--); nothing was sent to it");
}

}  // namespace
}  // namespace zalctl
