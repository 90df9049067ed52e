// What the Win32 dialogs tell a screen reader through Active Accessibility's property
// service, recorded where the service would take it: each number field's unit in words and
// its range, the on-time's name (its label says ms, it holds minutes), and Communication
// Setup's own. Under Wine, whose property service keeps nothing, this is where they are
// checked; the client's view is program_accessible_under_wine's.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "config/core_services.h"
#include "config/port_setting.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/config_dialog.h"
#include "dialogs/resource.h"
#include "framework/win32/accessible_annotations.h"

namespace zal {
namespace {

struct Annotations {
  std::map<int, std::string> names, descriptions;  // by control id
};

// Records what a dialog made by `make` annotates while it is created.
template <typename Dialog>
Annotations AnnotationsOf(CoreServices& services) {
  Annotations got;
  RecordAnnotations([&](void* hwnd, AccessibleText what, const std::string& text) {
    const int id = GetDlgCtrlID(static_cast<::HWND>(hwnd));
    (what == AccessibleText::Name ? got.names : got.descriptions)[id] = text;
  });
  {
    Dialog dialog(services);
    EXPECT_TRUE(dialog.Create(Dialog::IDD)) << "the dialog could not be created";
  }
  RecordAnnotations({});
  return got;
}

TEST(Win32Annotations, EveryNumberFieldSaysItsUnitAndRangeAndTheOnTimeIsNotCalledMs) {
  CPortSetting port;
  CoreServices services(port);
  const Annotations got = AnnotationsOf<CConfigDialog>(services);
  // The words a screen reader on Linux says of the same fields.
  const std::map<int, std::string> wanted = {
      {IDC_SHUTDOWN_DELAY, "seconds, 10 to 6000"},
      {IDC_TURN_ON_SETTLE, "milliseconds, 0 to 65535"},
      {IDC_TURN_OFF_SETTLE, "milliseconds, 0 to 65535"},
      {IDC_SHORT_PRESS, "milliseconds, 0 to 65535"},
      {IDC_LONG_PRESS, "milliseconds, 0 to 65535"},
      {IDC_LOW_BATT_SETTLE, "seconds, 0 to 65"},
      {IDC_LOW_BATT_LEVEL, "volts, 0 to 6553.5"},
      {IDC_BEEP_TIME, "seconds, 0 to 4294967"},
      {IDC_ON_TIME_LIMIT, "minutes, 0 to 71582"},
      {IDC_MIN_OFF_TIME, "seconds, 0 to 4294967"},
      {IDC_BOOT_TIME, "seconds, 0 to 4294967"},
  };
  EXPECT_EQ(got.descriptions, wanted);
  // Only the on-time's label misleads; every other field keeps the name its label gives.
  EXPECT_EQ(got.names, (std::map<int, std::string>{{IDC_ON_TIME_LIMIT, "Limited on-time"}}));
}

TEST(Win32Annotations, CommunicationSetupsControlsCarryTheirs) {
  CPortSetting port;
  CoreServices services(port);
  const Annotations got = AnnotationsOf<CComSetupDialog>(services);
  EXPECT_EQ(got.names,
            (std::map<int, std::string>{{IDC_PORT_DEVICE, "Device of the selected COM name"},
                                        {IDC_FOUND_DEVICES, "Found devices"}}));
  ASSERT_EQ(got.descriptions.size(), 4u);
  EXPECT_EQ(got.descriptions.at(IDC_PORT_DEVICE),
            "The device that the selected COM name stands for, and whether it is present");
  EXPECT_EQ(got.descriptions.at(IDC_ASSIGN),
            "The selected COM name stands for the found device chosen above, from the next read or "
            "write");
  EXPECT_EQ(got.descriptions.at(IDC_DEFAULT),
            "The selected COM name stands for its default device again, \\\\.\\COM1 to \\\\.\\COM4 "
            "for COM1 to COM4");
  EXPECT_NE(got.descriptions.at(IDC_FOUND_DEVICES).find("Assign"), std::string::npos);
}

}  // namespace
}  // namespace zal
