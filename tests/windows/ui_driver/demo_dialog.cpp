// A tiny dialog for the UI driver's own test: the kinds of control the program's dialogs
// have (an edit, push buttons with mnemonics, a drop-down list, a progress bar, a message
// box, an item of the system menu, F1), built as an in-memory DLGTEMPLATEEX and run by the
// system's dialog manager, as the program's dialogs are. It carries the program's icon and
// manifest, and shows what the manifest did in field 1006.
//   Enter or "&Show": a message box with the edit's text.   "S&tep": the bar one step on.
//   A choice in the list, F1: written to field 1007.      Esc, Cancel: ends with status 2.
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kEdit = 1002, kList = 1003, kProgress = 1004, kStep = 1005, kFacts = 1006,
              kEvent = 1007;
constexpr UINT kAboutCommand = 0x0010;  // below 0xF000, as the system's own commands are
const wchar_t* const kCaption = L"Driver Demo";

// Writes a DLGTEMPLATEEX and its items, each part DWORD- or WORD-aligned as the dialog
// manager reads it.
class TemplateWriter {
 public:
  void Word(std::uint16_t w) { bytes_.push_back(w & 0xff), bytes_.push_back(w >> 8); }
  void Dword(std::uint32_t d) { Word(d & 0xffff), Word(d >> 16); }
  void Text(const wchar_t* s) {
    for (; *s; ++s) Word(static_cast<std::uint16_t>(*s));
    Word(0);
  }
  void AlignDword() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  void Dialog(DWORD style, int items, short x, short y, short cx, short cy,
              const wchar_t* caption) {
    Word(1), Word(0xFFFF), Dword(0), Dword(0), Dword(style);
    Word(static_cast<std::uint16_t>(items));
    Word(x), Word(y), Word(cx), Word(cy);
    Word(0), Word(0);  // no menu, the dialog class
    Text(caption);
    Word(8), Word(FW_NORMAL), Word(0);  // 8 points, weight, not italic, the default charset
    Text(L"MS Shell Dlg");
  }
  void Item(const wchar_t* cls, const wchar_t* text, int id, DWORD style, short x, short y,
            short cx, short cy) {
    AlignDword();
    Dword(0), Dword(0), Dword(style | WS_CHILD | WS_VISIBLE);
    Word(x), Word(y), Word(cx), Word(cy);
    Dword(static_cast<std::uint32_t>(id));
    Text(cls);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() {
    AlignDword();
    return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
  }

 private:
  std::vector<unsigned char> bytes_;
};

std::wstring ItemText(HWND dlg, int id) {
  wchar_t text[256] = L"";
  GetDlgItemTextW(dlg, id, text, 256);
  return text;
}

// What the manifest changed: the common controls' version, the DPI awareness and the
// ANSI code page.
std::wstring ManifestFacts() {
  // Common controls 6 is a side-by-side assembly: loaded from the system's WinSxS folder,
  // where version 5 comes from the system folder.
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
  const wchar_t* version = StrStrIW(path, L"common-controls_6595b64144ccf1df_6.") ? L"6" : L"5";
  const DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
  const wchar_t* awareness = L"unaware";
  if (AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
    awareness = L"per-monitor v2";
  else if (GetAwarenessFromDpiAwarenessContext(context) == DPI_AWARENESS_PER_MONITOR_AWARE)
    awareness = L"per-monitor";
  else if (GetAwarenessFromDpiAwarenessContext(context) == DPI_AWARENESS_SYSTEM_AWARE)
    awareness = L"system";
  return L"common controls " + std::wstring(version) + L"; DPI awareness " + awareness +
         L"; code page " + std::to_wstring(GetACP());
}

INT_PTR CALLBACK DemoProc(HWND dlg, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetDlgItemTextW(dlg, kEdit, L"hello");
      for (const wchar_t* port : {L"COM1", L"COM2", L"COM3", L"COM4"})
        SendDlgItemMessageW(dlg, kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
      SendDlgItemMessageW(dlg, kList, CB_SETCURSEL, 0, 0);
      SendDlgItemMessageW(dlg, kProgress, PBM_SETRANGE32, 0, 12);
      SendDlgItemMessageW(dlg, kProgress, PBM_SETSTEP, 1, 0);
      SetDlgItemTextW(dlg, kFacts, ManifestFacts().c_str());
      HMENU system = GetSystemMenu(dlg, FALSE);
      AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(system, MF_STRING, kAboutCommand, L"&About Driver Demo...");
      const HINSTANCE self = GetModuleHandleW(nullptr);
      for (auto [which, metric] :
           {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        HANDLE icon = LoadImageW(self, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, LR_SHARED);
        SendMessageW(dlg, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
      }
      SendDlgItemMessageW(dlg, kEdit, EM_SETSEL, 0, -1);
      return TRUE;  // the focus in the first control that takes it: the edit
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          MessageBoxW(dlg, (L"You wrote: " + ItemText(dlg, kEdit)).c_str(), kCaption,
                      MB_OK | MB_ICONINFORMATION);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kStep: SendDlgItemMessageW(dlg, kProgress, PBM_STEPIT, 0, 0); return TRUE;
        case kList:
          if (HIWORD(wp) == CBN_SELCHANGE)
            SetDlgItemTextW(dlg, kEvent, (L"selected " + ItemText(dlg, kList)).c_str());
          return TRUE;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == kAboutCommand) {
        MessageBoxW(dlg, L"A dialog for the UI driver's test.", L"About Driver Demo", MB_OK);
        return TRUE;
      }
      break;
    case WM_HELP: SetDlgItemTextW(dlg, kEvent, L"help"); return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
  TemplateWriter t;
  t.Dialog(DS_SETFONT | DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION |
               WS_SYSMENU | WS_VISIBLE,
           8, 0, 0, 200, 110, kCaption);
  t.Item(L"EDIT", L"", kEdit, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 14);
  t.Item(L"BUTTON", L"&Show", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 130, 10, 60, 14);
  t.Item(L"COMBOBOX", L"", kList, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 10, 30, 100, 80);
  t.Item(L"BUTTON", L"S&tep", kStep, kButton, 130, 30, 60, 14);
  t.Item(PROGRESS_CLASSW, L"", kProgress, WS_BORDER, 10, 52, 180, 10);
  t.Item(L"STATIC", L"", kFacts, SS_LEFT, 10, 68, 180, 8);
  t.Item(L"STATIC", L"", kEvent, SS_LEFT, 10, 78, 110, 8);
  t.Item(L"BUTTON", L"Cancel", IDCANCEL, kButton, 130, 90, 60, 14);
  const INT_PTR result = DialogBoxIndirectParamW(instance, t.Get(), nullptr, DemoProc, 0);
  return result == IDCANCEL ? 2 : static_cast<int>(result);
}
