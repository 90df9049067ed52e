// windows.h and the common controls for the Win32 backend, without the macros that would
// rename the framework's own operations (GetWindowText to GetWindowTextW and the like) in
// the backend but not in the dialogs that call them. The backend calls the W functions by
// their own names.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#undef AppendMenu
#undef GetWindowText
#undef SetWindowText
#undef WinHelp
