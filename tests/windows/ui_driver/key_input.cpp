/*
 * Turns written key names into KeyPress values and delivers them to another program's window in
 * one of two ways. ParseKey reads a "text=" prefix as literal text; otherwise it takes the parts
 * before each '+' as modifiers and resolves the rest as one letter or digit or a name from
 * NamedKeys. SendKeys brings the window forward and injects keyboard events through SendInput, so
 * the modifiers' state is real. PostKeys instead posts messages straight to the control FocusOf
 * finds, building each lParam by hand.
 */
#include "key_input.h"

#include <cctype>
#include <map>

#include "platform/system/text_win32.h"
#include "windows_found.h"

namespace ui_driver {
namespace {

// Looked up after Lower, so "Tab", "TAB" and "tab" all give VK_TAB; a name missing here that is
// not one letter or digit makes ParseKey throw.
const std::map<std::string, WORD>& NamedKeys() {
  static const std::map<std::string, WORD> keys = {
      {"tab", VK_TAB},   {"enter", VK_RETURN}, {"esc", VK_ESCAPE},    {"space", VK_SPACE},
      {"up", VK_UP},     {"down", VK_DOWN},    {"left", VK_LEFT},     {"right", VK_RIGHT},
      {"home", VK_HOME}, {"end", VK_END},      {"delete", VK_DELETE}, {"backspace", VK_BACK},
      {"f1", VK_F1},     {"f4", VK_F4},        {"f10", VK_F10}};
  return keys;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = key;
  // The scan code is taken from the virtual key, so a receiver that reads it sees what a keyboard
  // would send.
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

INPUT CharInput(wchar_t c, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0, so any character can
  // be typed whatever the keyboard layout.
  in.ki.wScan = c;
  in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return in;
}

// The character a key makes, for the WM_CHAR that goes with it; 0 for none.
wchar_t CharacterOf(const KeyPress& k) {
  switch (k.key) {
    case VK_TAB: return L'\t';
    case VK_RETURN: return L'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return L' ';
    case VK_BACK: return L'\b';
  }
  // Letter keys are upper-case codes; without Shift, 32 is added, e.g. 'A' (65) gives 'a' (97);
  // digits come back as they are.
  if ((k.key >= 'A' && k.key <= 'Z') || (k.key >= '0' && k.key <= '9'))
    return k.shift || k.key < 'A' ? static_cast<wchar_t>(k.key) : static_cast<wchar_t>(k.key + 32);
  return 0;
}

}  // namespace

KeyPress ParseKey(const std::string& written) {
  KeyPress k;
  if (written.rfind("text=", 0) == 0) {
    k.text = zal::WidenUtf8(written.substr(5));
    return k;
  }
  std::string rest = written;
  // A '+' at the very end is not a separator, so "Shift++" leaves "+" as the key, which then fails
  // the lookup.
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string modifier = Lower(rest.substr(0, plus));
    if (modifier == "shift")
      k.shift = true;
    else if (modifier == "ctrl")
      k.ctrl = true;
    else if (modifier == "alt")
      k.alt = true;
    else
      throw DriverError{"unknown modifier \"" + modifier + "\" in " + written};
    rest = rest.substr(plus + 1);
  }
  // One letter or digit is its own virtual-key code once upper-cased, e.g. "a" gives 'A'.
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    k.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
    return k;
  }
  const auto it = NamedKeys().find(Lower(rest));
  if (it == NamedKeys().end()) throw DriverError{"unknown key \"" + rest + "\" in " + written};
  k.key = it->second;
  return k;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetGUIThreadInfo reads the focus of the window's own thread, which works across processes
  // where GetFocus sees only the caller's thread.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void SendKeys(HWND window, const std::vector<KeyPress>& keys) {
  // As a click on the taskbar button does: the window's modal popup, where it has one.
  SetForegroundWindow(GetLastActivePopup(window));
  std::vector<INPUT> inputs;
  for (const KeyPress& k : keys) {
    for (wchar_t c : k.text)
      inputs.push_back(CharInput(c, false)), inputs.push_back(CharInput(c, true));
    if (k.text.size()) continue;
    std::vector<WORD> held;
    if (k.shift) held.push_back(VK_SHIFT);
    if (k.ctrl) held.push_back(VK_CONTROL);
    if (k.alt) held.push_back(VK_MENU);
    // Modifiers go down before the key and up in reverse after it, e.g. Ctrl+Alt+X: Ctrl, Alt, X
    // down, X up, Alt up, Ctrl up.
    for (WORD m : held) inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(k.key, false));
    inputs.push_back(KeyInput(k.key, true));
    for (auto m = held.rbegin(); m != held.rend(); ++m) inputs.push_back(KeyInput(*m, true));
  }
  // One SendInput call keeps other input from falling between the events; fewer taken than given
  // means the input was blocked.
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size())
    throw DriverError{"SendInput took " + std::to_string(sent) + " of " +
                      std::to_string(inputs.size()) +
                      " key events: " + zal::Win32ErrorText(GetLastError())};
}

void PostKeys(HWND window, const std::vector<KeyPress>& keys) {
  HWND focus = FocusOf(window);
  if (!focus) throw DriverError{"no control of " + HandleText(window) + " has the focus"};
  for (const KeyPress& k : keys) {
    for (wchar_t c : k.text) PostMessageW(focus, WM_CHAR, c, 1);
    if (k.text.size()) continue;
    // The scan code belongs in bits 16 to 23 of lParam; the low 1 added below is the repeat count.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(k.key, MAPVK_VK_TO_VSC)) << 16;
    const wchar_t c = CharacterOf(k);
    if (k.alt) {
      // Alt with a key: the system's messages, context bit set, as the dialog manager takes
      // a mnemonic from them.
      const LPARAM context = 1 | scan | (LPARAM{1} << 29);
      PostMessageW(focus, WM_SYSKEYDOWN, k.key, context);
      if (c) PostMessageW(focus, WM_SYSCHAR, c, context);
      PostMessageW(focus, WM_SYSKEYUP, k.key, context | (LPARAM{3} << 30));
    } else if (c && c >= L' ') {
      // A character: the dialog's loop would make the WM_CHAR from a WM_KEYDOWN itself.
      PostMessageW(focus, WM_CHAR, c, 1 | scan);
    } else {
      // Tab, Enter, Esc and Backspace come here, their characters being below a space, so the
      // control sees the key itself.
      PostMessageW(focus, WM_KEYDOWN, k.key, 1 | scan);
      PostMessageW(focus, WM_KEYUP, k.key, 1 | scan | (LPARAM{3} << 30));
    }
  }
}

}  // namespace ui_driver
