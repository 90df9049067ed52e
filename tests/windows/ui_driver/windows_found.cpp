/*
 * Finds the windows a UI test names by repeatedly enumerating top-level windows, and turns
 * handles, captions and class names into text and back. Poll repeats EnumWindows with Visit as the
 * filter until a window matches or g_timeoutMs runs out; WaitForWindow and WaitForMessageBox both
 * go through it. Handles are printed as hex by HandleText and read back by HandleFromArgument.
 */
#include "windows_found.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/system/text_win32.h"

namespace ui_driver {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;  // the static that holds a message box's text
constexpr DWORD kPollMs = 50;

// What Visit matches against; an empty cls accepts any class.
struct Search {
  std::wstring caption;
  std::wstring cls;
  bool messageBox = false;
  HWND found = nullptr;
};

// Returning FALSE stops EnumWindows at the first match, and EnumWindows goes in Z order, so the
// topmost match wins. An ordinary search needs an exact caption, even an empty one; a message box
// search checks the caption only when one is given.
BOOL CALLBACK Visit(HWND window, LPARAM param) {
  Search& s = *reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(window)) return TRUE;
  if (!s.cls.empty() && ClassOf(window) != s.cls) return TRUE;
  if (s.messageBox && !GetDlgItem(window, kMessageBoxTextId)) return TRUE;
  if ((!s.messageBox || !s.caption.empty()) && WindowText(window) != s.caption) return TRUE;
  s.found = window;
  return FALSE;
}

// Clears found before each round and enumerates once even with a zero timeout; with 60000 ms it
// enumerates 1201 times, at waited 0, 50, and so on up to 60000.
HWND Poll(Search s, const std::string& what) {
  for (DWORD waited = 0;; waited += kPollMs) {
    s.found = nullptr;
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    if (waited >= g_timeoutMs) break;
    Sleep(kPollMs);
  }
  throw DriverError{"no " + what + " appeared within " + std::to_string(g_timeoutMs) + " ms"};
}

}  // namespace

std::wstring WindowText(HWND window) {
  // A window's caption, which the system keeps for windows of every process; what a control
  // of another process shows takes WM_GETTEXT itself.
  const int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  return text.data();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

// A null handle prints as 0x0.
std::string HandleText(HWND window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  return text;
}

HWND WaitForWindow(const std::wstring& caption, const std::wstring& cls) {
  return Poll({caption, cls}, "window \"" + zal::NarrowToUtf8(caption) + "\"" +
                                  (cls.empty() ? "" : " of class " + zal::NarrowToUtf8(cls)));
}

// Only text starting with 0x is taken as a handle, and the rest must be hex digits, so 0x1G or a
// bare 0x throws instead of being waited for as a caption.
HWND HandleFromArgument(const std::string& argument) {
  if (argument.rfind("0x", 0) != 0) return nullptr;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(argument.c_str() + 2, &end, 16);
  if (*end || argument.size() == 2) throw DriverError{argument + " is not a window handle"};
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

// A parsed handle must still name a window; other text waits for a window with that caption, of
// any class.
HWND WindowFromArgument(const std::string& argument) {
  if (HWND window = HandleFromArgument(argument)) {
    if (!IsWindow(window)) throw DriverError{argument + " is not a window"};
    return window;
  }
  return WaitForWindow(zal::WidenUtf8(argument));
}

HWND Control(HWND window, int id) {
  HWND control = GetDlgItem(window, id);
  if (!control) throw DriverError{"the window has no control " + std::to_string(id)};
  return control;
}

HWND WaitForMessageBox(const std::wstring& caption) {
  // #32770 is the dialog class, and Visit also requires the message box's text control.
  Search s{caption, L"#32770", true};
  return Poll(s, caption.empty() ? std::string("message box")
                                 : "message box \"" + zal::NarrowToUtf8(caption) + "\"");
}

std::vector<std::string> VisibleWindows() {
  std::vector<std::string> lines;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        if (!IsWindowVisible(window)) return TRUE;
        RECT r{};
        GetWindowRect(window, &r);
        auto& out = *reinterpret_cast<std::vector<std::string>*>(param);
        out.push_back(HandleText(window) + " " + zal::NarrowToUtf8(ClassOf(window)) + " " +
                      std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                      std::to_string(r.right) + " " + std::to_string(r.bottom) + " owner " +
                      HandleText(GetWindow(window, GW_OWNER)) + " \"" +
                      zal::NarrowToUtf8(WindowText(window)) + "\"");
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lines));
  return lines;
}

// Returns at once for a window that is already destroyed.
void WaitUntilGone(HWND window) {
  for (DWORD waited = 0; IsWindow(window); waited += kPollMs) {
    if (waited >= g_timeoutMs)
      throw DriverError{HandleText(window) + " is still there after " +
                        std::to_string(g_timeoutMs) + " ms"};
    Sleep(kPollMs);
  }
}

}  // namespace ui_driver
