// Pressing keys in the program under test, as a user at the keyboard does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui_driver {

/// One key press: a virtual key with the modifiers held (Shift, Ctrl, Alt), or a text
/// typed character by character.
struct KeyPress {
  WORD key = 0;
  bool shift = false, ctrl = false, alt = false;
  std::wstring text;
};

/// "Tab", "Shift+Tab", "Enter", "Esc", "F1", "Alt+T", "Space", "Down", "a", or
/// "text=Hello". Throws DriverError for a key it does not know.
KeyPress ParseKey(const std::string& written);

/// Brings `window` (or its modal popup) to the front and presses the keys through SendInput: the
/// system sends them to the window that has the focus, with the modifiers' state as a real
/// keyboard's.
void SendKeys(HWND window, const std::vector<KeyPress>& keys);

/// Posts the keys' messages to the control of `window`'s thread that has the focus, with
/// no keyboard involved (the modifiers' state is not seen by GetKeyState): for Tab, Enter,
/// Esc, a character or Alt with a letter where the window cannot be brought to the front.
void PostKeys(HWND window, const std::vector<KeyPress>& keys);

/// The control of `window`'s thread that has the keyboard focus, or null.
HWND FocusOf(HWND window);

}  // namespace ui_driver
