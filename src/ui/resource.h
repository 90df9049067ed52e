// Resource ids of ZalConfig: dialog templates, controls, strings and the icon.
//
// Every control's objectName is derived from its id (see ControlName): "IDOK" and
// "IDCANCEL" for ids 1 and 2, "IDC_<id>" for every other control, and "IDD_<id>" for a
// dialog. Static texts have no id; theirs are "IDC_STATIC_<what>".
#pragma once

#include <QString>

namespace zal {

// Command ids shared by every dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_ZALCONFIG_DIALOG = 102;
inline constexpr int IDD_COM_SETUP = 129;
inline constexpr int IDD_TRANSFER = 131;

// Icon 128, the program's icon.
inline constexpr int IDR_MAINFRAME = 128;

// Controls of the main dialog (102).
inline constexpr int IDC_WRITE = 1000;
inline constexpr int IDC_FIRMWARE_REV = 1001;
inline constexpr int IDC_SHUTDOWN_DELAY = 1002;
inline constexpr int IDC_TURN_ON_SETTLE = 1003;
inline constexpr int IDC_TURN_OFF_SETTLE = 1004;
inline constexpr int IDC_SHORT_PRESS = 1005;
inline constexpr int IDC_LONG_PRESS = 1006;
inline constexpr int IDC_LOW_BATT_SETTLE = 1007;
inline constexpr int IDC_LOW_BATT_LEVEL = 1008;
inline constexpr int IDC_BEEP_TIME = 1009;
inline constexpr int IDC_ON_TIME_LIMIT = 1010;
inline constexpr int IDC_MIN_OFF_TIME = 1011;
inline constexpr int IDC_BOOT_TIME = 1012;
inline constexpr int IDC_READ = 1014;
inline constexpr int IDC_COM_SETUP = 1016;

// Communication Setup (129) and the progress window (131).
inline constexpr int IDC_COM_PORT = 1015;
inline constexpr int IDC_PROGRESS = 1018;

// System-menu commands. Ids below 0xF000 are the program's own; the low four bits are
// the window system's, so a command is recognised by (id & 0xFFF0).
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned SC_CLOSE = 0xF060;

// Strings.
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;

// Help topics are the template number plus this.
inline constexpr unsigned long HID_BASE_RESOURCE = 0x20000;

/// The objectName of the control with id `nID`.
QString ControlName(int nID);
/// The objectName of the dialog built from template `nIDTemplate`.
QString DialogName(int nIDTemplate);
/// The id carried by a control's objectName; 0 when it carries none.
int ControlId(const QString& objectName);

/// The string table; an empty string for an id it does not hold.
QString LoadResString(int nID);

}  // namespace zal
