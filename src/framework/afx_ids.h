// The dialog framework's own ids and flags: the standard commands, system-menu commands,
// show commands, message box styles and the framework's string ids. The program's ids are
// its own (dialogs/resource.h).
#pragma once

namespace zal {

// Command ids every dialog knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// System-menu commands. Ids below 0xF000 are the program's own; the low four bits are the
// window system's, so a command is recognised by (id & 0xFFF0).
inline constexpr unsigned SC_CLOSE = 0xF060;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Menu item flags for CMenu::AppendMenu.
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

// Message box styles.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONMASK = 0x00F0;

// Help topics are a dialog's template number plus this.
inline constexpr unsigned long HID_BASE_RESOURCE = 0x20000;

// The framework's own strings.
inline constexpr int AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;

/// The framework's string `nID` ("Failed to launch help."); empty for an id it has none for.
const char* AfxFrameworkString(int nID);

}  // namespace zal
