// The dialog framework's own ids and flags: the standard commands, system-menu commands,
// show commands, message box styles and the framework's string ids. The program's ids are
// its own (dialogs/resource.h). Where windows.h came first, its macros of the same names
// and values stand for these.
#pragma once

#include <string>

namespace zal {

// Command ids every dialog knows.
#ifndef IDOK
inline constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
inline constexpr int IDCANCEL = 2;
#endif

// System-menu commands. Ids below 0xF000 are the program's own; the low four bits are the
// window system's, so a command is recognised by (id & 0xFFF0).
#ifndef SC_CLOSE
inline constexpr unsigned SC_CLOSE = 0xF060;
#endif

// ShowWindow commands.
#ifndef SW_HIDE
inline constexpr int SW_HIDE = 0;
#endif
#ifndef SW_SHOW
inline constexpr int SW_SHOW = 5;
#endif

// Menu item flags for CMenu::AppendMenu.
#ifndef MF_STRING
inline constexpr unsigned MF_STRING = 0x0000;
#endif
#ifndef MF_SEPARATOR
inline constexpr unsigned MF_SEPARATOR = 0x0800;
#endif

// Message box styles.
#ifndef MB_OK
inline constexpr unsigned MB_OK = 0x0000;
#endif
#ifndef MB_ICONHAND
inline constexpr unsigned MB_ICONHAND = 0x0010;
#endif
#ifndef MB_ICONQUESTION
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
#endif
#ifndef MB_ICONEXCLAMATION
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
#endif
#ifndef MB_ICONASTERISK
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
#endif
#ifndef MB_ICONMASK
inline constexpr unsigned MB_ICONMASK = 0x00F0;
#endif

// Help topics are a dialog's template number plus this.
inline constexpr unsigned long HID_BASE_RESOURCE = 0x20000;

// The framework's own strings.
inline constexpr int AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;

/// The framework's string `nID` ("Failed to launch help.") in the user's language; empty for
/// an id it has none for.
std::string AfxFrameworkString(int nID);

}  // namespace zal
