// Resource ids of ZalConfig: dialog templates, controls, strings and the icon. The
// framework's own (IDOK, IDCANCEL, SC_CLOSE, ...) are in framework/afx_ids.h.
#pragma once

#include <string>

#include "framework/afx_ids.h"
#include "framework/dialog_template.h"

namespace zal {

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

// Communication Setup (129): the port list, and the controls that show and choose the
// device behind each COM name.
inline constexpr int IDC_COM_PORT = 1015;
inline constexpr int IDC_PORT_DEVICE = 1020;
inline constexpr int IDC_FOUND_DEVICES = 1021;
inline constexpr int IDC_ASSIGN = 1022;
inline constexpr int IDC_DEFAULT = 1023;

// The progress window (131).
inline constexpr int IDC_PROGRESS = 1018;

// The About entry of the main dialog's system menu.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
// The configuration files and backups, beside it.
inline constexpr unsigned IDM_SAVE_TO_FILE = 0x0020;
inline constexpr unsigned IDM_OPEN_FILE = 0x0030;
inline constexpr unsigned IDM_OPEN_BACKUP = 0x0040;

// Strings.
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDS_SAVE_TO_FILE = 102;
inline constexpr int IDS_OPEN_FILE = 103;
inline constexpr int IDS_OPEN_BACKUP = 104;

/// The program's string table; an empty string for an id it does not hold.
std::string LoadResString(int nID);

/// Icon 128 in its 16, 32 and 48 pixel images.
const IconResource& MainIcon();

}  // namespace zal
