// Finding the windows of the program under test, as a UI test names them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui_driver {

struct DriverError {
  std::string what;
};

/// How long a lookup waits for its window to appear or go, in milliseconds: a program that
/// Wine starts on a loaded two-processor machine can take half a minute to show a window.
inline DWORD g_timeoutMs = 60000;

/// The visible top-level window with this caption (and class, where one is given), waiting
/// for it to appear. Throws DriverError when none does in time.
HWND WaitForWindow(const std::wstring& caption, const std::wstring& cls = L"");

/// A window handle as `find` prints it ("0x1A2B"), whether or not the window still exists;
/// null for an argument that is no handle (a caption).
HWND HandleFromArgument(const std::string& argument);

/// A window named on the command line: a handle as `find` prints it ("0x1A2B"), or a
/// caption to wait for.
HWND WindowFromArgument(const std::string& argument);

/// Control `id` of `window`; throws DriverError when it has none.
HWND Control(HWND window, int id);

/// The message box on top: a dialog with the text field a message box has, waiting for
/// one (with this caption, where one is given).
HWND WaitForMessageBox(const std::wstring& caption);

/// Waits until `window` is destroyed; throws DriverError when it stays.
void WaitUntilGone(HWND window);

/// The visible top-level windows, topmost first: handle, class, frame in device pixels,
/// owner and caption, one line each.
std::vector<std::string> VisibleWindows();

std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
std::string HandleText(HWND window);

}  // namespace ui_driver
