// A command-line driver that works a Win32 program as a Windows UI test does: it finds
// windows by caption and class, reads and sets controls by id, reads message boxes,
// presses keys and reports sizes in device pixels. One command per run; what it reads goes
// to standard output in UTF-8, one item per line; a failure to standard error, status 1.
//   ui_driver [--timeout MS] COMMAND ARGUMENTS...
// WINDOW is a handle as `find` prints it, or a caption to wait for.

// The per-monitor DPI calls are Windows 10's; the core is built for older ones.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "key_input.h"
#include "list_view_items.h"
#include "text_room.h"
#include "platform/system/command_line.h"
#include "platform/system/text_win32.h"
#include "windows_found.h"

namespace ui_driver {
namespace {

using Arguments = std::vector<std::string>;

// The room a push button leaves its text on each side at 96 dots per inch: its edge and a
// pixel, as the program's dialogs allow for.
constexpr int kButtonTextMargin = 3;

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}
void Print(const std::wstring& line) { Print(zal::NarrowToUtf8(line)); }

int Number(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end) throw DriverError{"\"" + text + "\" is not a number"};
  return static_cast<int>(value);
}

// GetDlgItemTextW sends WM_GETTEXT, which the system carries across processes;
// GetWindowTextW gives a control of another process only the text it was created with,
// never what an edit shows now.
std::wstring ControlText(HWND window, int id) {
  const LRESULT length = SendMessageW(Control(window, id), WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetDlgItemTextW(window, id, text.data(), static_cast<int>(text.size()));
  return text.c_str();
}

// Polls `read` until it gives `wanted`; throws with the last value when it does not.
void WaitFor(const std::function<std::wstring()>& read, const std::wstring& wanted,
             const std::string& what) {
  std::wstring now;
  for (DWORD waited = 0;; waited += 50) {
    now = read();
    if (now == wanted) return;
    if (waited >= g_timeoutMs) break;
    Sleep(50);
  }
  throw DriverError{what + " is \"" + zal::NarrowToUtf8(now) + "\", not \"" +
                    zal::NarrowToUtf8(wanted) + "\" after " + std::to_string(g_timeoutMs) + " ms"};
}

// A combo box's items, one a line, and last the selected index.
std::wstring ListItems(HWND list) {
  std::wstring all;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1,
                      L'\0');
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    all += std::wstring(item.c_str()) + L"\n";
  }
  return all + L"selected " + std::to_wstring(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

std::wstring FocusText(HWND window) {
  HWND focus = FocusOf(window);
  if (!focus) return L"none";
  return std::to_wstring(GetDlgCtrlID(focus)) + L" " + ClassOf(focus);
}

std::vector<KeyPress> Keys(const Arguments& a, std::size_t from) {
  std::vector<KeyPress> keys;
  for (std::size_t i = from; i < a.size(); ++i) keys.push_back(ParseKey(a[i]));
  return keys;
}

// A program file's resources, read as data (never run): the widths of icon 128's pictures.
std::string IconSizes(const std::string& file) {
  HMODULE module = LoadLibraryExW(zal::WidenUtf8(file).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) throw DriverError{file + " cannot be read: " + zal::Win32ErrorText(GetLastError())};
  std::string sizes;
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(128), RT_GROUP_ICON)) {
    // GRPICONDIR: reserved, type, count; then 14 bytes per picture, its width first (0 for 256).
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const int count = group[4] | (group[5] << 8);
    for (int i = 0; i < count; ++i) {
      const int width = group[6 + 14 * i];
      sizes += (sizes.empty() ? "" : " ") + std::to_string(width ? width : 256);
    }
  }
  FreeLibrary(module);
  if (sizes.empty()) throw DriverError{file + " has no icon 128"};
  return sizes;
}

// The file name box of a file dialog: the explorer-style dialog's combo box (cmb13) where
// it has one, else its edit (edt1), placed in the dialog itself or, in the common item
// dialog, deeper down; a combo box with an edit of its own is typed into through that edit.
HWND FileNameBox(HWND dialog) {
  auto descendant = [dialog](int id) {
    std::pair<int, HWND> wanted{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
          auto* w = reinterpret_cast<std::pair<int, HWND>*>(result);
          if (GetDlgCtrlID(child) != w->first) return TRUE;
          w->second = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.second;
  };
  HWND found = nullptr;
  WaitFor(
      [&] {
        found = descendant(cmb13);
        if (!found) found = descendant(edt1);
        return std::wstring(found ? L"there" : L"missing");
      },
      L"there", "the file name box (cmb13 or edt1)");
  if (ClassOf(found) == WC_COMBOBOXEXW) {
    if (HWND edit = reinterpret_cast<HWND>(SendMessageW(found, CBEM_GETEDITCONTROL, 0, 0)))
      return edit;
  }
  return found;
}

struct Command {
  std::size_t arguments;  // at least
  const char* usage;
  std::function<void(const Arguments&)> run;
};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"find",
       {1, "find CAPTION [CLASS]   the window's handle",
        [](const Arguments& a) {
          Print(HandleText(
              WaitForWindow(zal::WidenUtf8(a[0]), a.size() > 1 ? zal::WidenUtf8(a[1]) : L"")));
        }}},
      {"caption",
       {1, "caption WINDOW",
        [](const Arguments& a) { Print(WindowText(WindowFromArgument(a[0]))); }}},
      {"text",
       {2, "text WINDOW ID   a control's text (GetDlgItemTextW)",
        [](const Arguments& a) { Print(ControlText(WindowFromArgument(a[0]), Number(a[1]))); }}},
      {"wait-text",
       {3, "wait-text WINDOW ID TEXT   until the control shows TEXT",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          const int id = Number(a[1]);
          WaitFor([&] { return ControlText(w, id); }, zal::WidenUtf8(a[2]),
                  "the text of control " + a[1]);
        }}},
      {"set-text",
       {3, "set-text WINDOW ID TEXT   WM_SETTEXT",
        [](const Arguments& a) {
          const std::wstring text = zal::WidenUtf8(a[2]);
          SendMessageW(Control(WindowFromArgument(a[0]), Number(a[1])), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(text.c_str()));
        }}},
      {"class",
       {2, "class WINDOW ID",
        [](const Arguments& a) {
          Print(ClassOf(Control(WindowFromArgument(a[0]), Number(a[1]))));
        }}},
      {"click",
       {2, "click WINDOW ID   BM_CLICK, not waiting for what the click opens",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          const int id = Number(a[1]);
          // A window just found may still be making its controls: a message box shows its
          // text before its buttons are there.
          WaitFor([&] { return std::wstring(GetDlgItem(w, id) ? L"there" : L"missing"); }, L"there",
                  "control " + a[1]);
          SendNotifyMessageW(Control(w, id), BM_CLICK, 0, 0);
        }}},
      {"select",
       {3, "select WINDOW ID INDEX   CB_SETCURSEL, and CBN_SELCHANGE as a user's choice",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          const int id = Number(a[1]);
          HWND list = Control(w, id);
          if (SendMessageW(list, CB_SETCURSEL, Number(a[2]), 0) == CB_ERR)
            throw DriverError{"the list has no item " + a[2]};
          SendNotifyMessageW(w, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list));
        }}},
      {"items",
       {2, "items WINDOW ID   a combo box's items and, last, the selected index",
        [](const Arguments& a) {
          Print(ListItems(Control(WindowFromArgument(a[0]), Number(a[1]))));
        }}},
      {"wait-item",
       {3, "wait-item WINDOW ID TEXT [gone]   until a combo box has an item TEXT (or none)",
        [](const Arguments& a) {
          HWND list = Control(WindowFromArgument(a[0]), Number(a[1]));
          const std::wstring item = zal::WidenUtf8(a[2]);
          const bool gone = a.size() > 3 && a[3] == "gone";
          auto has = [&] {
            const std::wstring all = L"\n" + ListItems(list);
            return all.find(L"\n" + item + L"\n") != std::wstring::npos ? L"listed" : L"not listed";
          };
          try {
            WaitFor(has, gone ? L"not listed" : L"listed", "\"" + a[2] + "\"");
          } catch (const DriverError& e) {
            throw DriverError{e.what + "; the items: " + zal::NarrowToUtf8(ListItems(list))};
          }
        }}},
      {"selection",
       {2, "selection WINDOW ID   an edit's selection: first and after-last",
        [](const Arguments& a) {
          DWORD first = 0, end = 0;
          SendMessageW(Control(WindowFromArgument(a[0]), Number(a[1])), EM_GETSEL,
                       reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&end));
          Print(std::to_string(first) + " " + std::to_string(end));
        }}},
      {"progress",
       {2, "progress WINDOW ID   a progress bar's position, lowest and highest",
        [](const Arguments& a) {
          HWND bar = Control(WindowFromArgument(a[0]), Number(a[1]));
          // The limits as return values: a PBRANGE would not cross the process.
          Print(std::to_string(SendMessageW(bar, PBM_GETPOS, 0, 0)) + " " +
                std::to_string(SendMessageW(bar, PBM_GETRANGE, TRUE, 0)) + " " +
                std::to_string(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)));
        }}},
      {"focus",
       {1, "focus WINDOW   the id and class of the control with the focus",
        [](const Arguments& a) { Print(FocusText(WindowFromArgument(a[0]))); }}},
      {"wait-focus",
       {2, "wait-focus WINDOW ID   until control ID has the focus",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          HWND control = Control(w, Number(a[1]));
          WaitFor([&] { return FocusText(w); },
                  std::to_wstring(Number(a[1])) + L" " + ClassOf(control), "the focus");
        }}},
      {"message-box",
       {0, "message-box [CAPTION]   its handle, caption and text",
        [](const Arguments& a) {
          HWND box = WaitForMessageBox(a.empty() ? L"" : zal::WidenUtf8(a[0]));
          Print(HandleText(box));
          Print(WindowText(box));
          Print(ControlText(box, 0xFFFF));
        }}},
      {"owner",
       {1, "owner WINDOW   the window that owns it, or 0x0",
        [](const Arguments& a) {
          Print(HandleText(GetWindow(WindowFromArgument(a[0]), GW_OWNER)));
        }}},
      {"keys",
       {2, "keys WINDOW KEY...   SendInput, the window brought to the front",
        [](const Arguments& a) { SendKeys(WindowFromArgument(a[0]), Keys(a, 1)); }}},
      {"post-keys",
       {2, "post-keys WINDOW KEY...   posted to the control with the focus",
        [](const Arguments& a) { PostKeys(WindowFromArgument(a[0]), Keys(a, 1)); }}},
      {"rect",
       {1, "rect WINDOW [ID]   left top right bottom in device pixels, and the DPI",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          if (a.size() > 1) w = Control(w, Number(a[1]));
          RECT r{};
          GetWindowRect(w, &r);
          Print(std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                std::to_string(r.right) + " " + std::to_string(r.bottom) + " dpi " +
                std::to_string(GetDpiForWindow(w)));
        }}},
      {"windows",
       {0, "windows   the visible top-level windows: handle, class, frame, owner, caption",
        [](const Arguments&) {
          for (const std::string& line : VisibleWindows()) Print(line);
        }}},
      {"work-area",
       {1, "work-area WINDOW   left top right bottom of its monitor's work area",
        [](const Arguments& a) {
          MONITORINFO m{};
          m.cbSize = sizeof m;
          GetMonitorInfoW(MonitorFromWindow(WindowFromArgument(a[0]), MONITOR_DEFAULTTONEAREST),
                          &m);
          const RECT& r = m.rcWork;
          Print(std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                std::to_string(r.right) + " " + std::to_string(r.bottom));
        }}},
      {"client",
       {1, "client WINDOW   the width and height of its client area in device pixels",
        [](const Arguments& a) {
          RECT r{};
          GetClientRect(WindowFromArgument(a[0]), &r);
          Print(std::to_string(r.right) + " " + std::to_string(r.bottom));
        }}},
      {"texts",
       {3,
        "texts WINDOW FONT POINTS   each label's and button's text, measured, and whether it is "
        "whole",
        [](const Arguments& a) {
          std::string cut;
          for (const TextRoomSeen& seen : TextRooms(WindowFromArgument(a[0]), zal::WidenUtf8(a[1]),
                                                    Number(a[2]), kButtonTextMargin)) {
            Print(Describe(seen));
            if (!seen.whole) cut += "\n  " + Describe(seen);
          }
          if (!cut.empty()) throw DriverError{"texts cut off:" + cut};
        }}},
      {"units",
       {3, "units WINDOW FONT POINTS   the font's dialog base units at the window's DPI: X Y",
        [](const Arguments& a) {
          const SIZE units =
              DialogBaseUnits(WindowFromArgument(a[0]), zal::WidenUtf8(a[1]), Number(a[2]));
          Print(std::to_string(units.cx) + " " + std::to_string(units.cy));
        }}},
      {"move",
       {3, "move WINDOW X Y   its top-left corner to X, Y on the screen",
        [](const Arguments& a) {
          if (!SetWindowPos(WindowFromArgument(a[0]), nullptr, Number(a[1]), Number(a[2]), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
            throw DriverError{"the window cannot be moved: " + zal::Win32ErrorText(GetLastError())};
        }}},
      {"layout",
       {1,
        "layout WINDOW   its client size, then each control's class (Icon for an icon) and edges",
        [](const Arguments& a) {
          HWND w = WindowFromArgument(a[0]);
          RECT client{};
          GetClientRect(w, &client);
          Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
          for (HWND child = GetWindow(w, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
            std::wstring cls = ClassOf(child);
            if (cls == L"Static" && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
              cls = L"Icon";
            Print(zal::NarrowToUtf8(cls) + " " + std::to_string(r.left) + " " +
                  std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                  std::to_string(r.bottom));
          }
        }}},
      {"icon-sizes",
       {1, "icon-sizes FILE.exe   the sizes of the program's icon 128",
        [](const Arguments& a) { Print(IconSizes(a[0])); }}},
      {"system-command",
       {2, "system-command WINDOW ID   WM_SYSCOMMAND, as a system menu item",
        [](const Arguments& a) {
          PostMessageW(WindowFromArgument(a[0]), WM_SYSCOMMAND, static_cast<WPARAM>(Number(a[1])),
                       0);
        }}},
      {"choose-file",
       {2, "choose-file DIALOG NAME   a file dialog's file name set to NAME, then its Open or Save",
        [](const Arguments& a) {
          HWND dialog = WindowFromArgument(a[0]);
          HWND name = FileNameBox(dialog);
          const std::wstring text = zal::WidenUtf8(a[1]);
          SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
          SendNotifyMessageW(Control(dialog, IDOK), BM_CLICK, 0, 0);
        }}},
      {"list-view",
       {1, "list-view WINDOW   the items of the first list view in it, in the order shown",
        [](const Arguments& a) {
          HWND window = WindowFromArgument(a[0]);
          HWND list = nullptr;
          // A file dialog fills its folder's view after it shows itself.
          WaitFor(
              [&] { return std::wstring((list = FindListView(window)) ? L"there" : L"missing"); },
              L"there", "a list view in the window");
          for (const std::wstring& item : ListViewItems(list)) Print(item);
        }}},
      {"close",
       {1, "close WINDOW   WM_CLOSE",
        [](const Arguments& a) { PostMessageW(WindowFromArgument(a[0]), WM_CLOSE, 0, 0); }}},
      {"wait-gone",
       {1, "wait-gone WINDOW   until it is destroyed",
        [](const Arguments& a) {
          // A window closed between `find` and this run is gone already: its
          // handle is waited on as it stands, never refused as "not a window".
          HWND handle = HandleFromArgument(a[0]);
          WaitUntilGone(handle ? handle : WindowFromArgument(a[0]));
        }}},
  };
  return commands;
}

void Usage() {
  std::string text = "usage: ui_driver [--timeout MS] COMMAND ARGUMENTS...\n";
  for (const auto& [name, c] : Commands()) text += std::string("  ") + c.usage + "\n";
  std::fputs(text.c_str(), stderr);
}

}  // namespace
}  // namespace ui_driver

int main(int argc, char** argv) {
  using namespace ui_driver;
  // Its own awareness, whatever its manifest says: rectangles in device pixels.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  Arguments a = zal::CommandLineArguments(argc, argv);
  if (a.size() >= 2 && a[0] == "--timeout") {
    g_timeoutMs = static_cast<DWORD>(std::strtoul(a[1].c_str(), nullptr, 10));
    a.erase(a.begin(), a.begin() + 2);
  }
  const auto it = a.empty() ? Commands().end() : Commands().find(a[0]);
  if (it == Commands().end() || a.size() - 1 < it->second.arguments) {
    Usage();
    return 2;
  }
  try {
    it->second.run(Arguments(a.begin() + 1, a.end()));
  } catch (const DriverError& e) {
    std::fprintf(stderr, "ui_driver: %s: %s\n", a[0].c_str(), e.what.c_str());
    return 1;
  }
  return 0;
}
