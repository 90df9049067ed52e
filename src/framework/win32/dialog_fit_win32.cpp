#include "framework/win32/dialog_fit.h"

#include <string>
#include <vector>

#include "framework/text_fit.h"
#include "framework/win32/dialog_window.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

// The per-monitor calls are Windows 10's; the program also runs on older systems, where
// the system's DPI is the only one.
template <class Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Four horizontal and eight vertical dialog units: the alphabet's average character width
// and the font's height, as the dialog manager takes them.
struct BaseUnits {
  int x, y;
};

BaseUnits BaseUnitsOf(HDC dc) {
  static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
  return {(size.cx / 26 + 1) / 2, metrics.tmHeight};
}

// A control's edges in the dialog's client area, in pixels from the template, not yet
// rounded: the grown layout rounds each edge once, so that a dialog keeps its proportions
// to the pixel at every scale.
struct Edges {
  double left, top, right, bottom;
};

Edges TemplateEdges(const ControlTemplate& c, BaseUnits u) {
  const double x = u.x / 4.0, y = u.y / 8.0;
  return {c.x * x, c.y * y, (c.x + c.cx) * x, (c.y + c.cy) * y};
}

std::wstring TextOf(::HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  text.resize(text.find(L'\0'));
  return text;
}

// A button's text as it is drawn: a mnemonic's ampersand is not, "&&" is one ampersand.
std::wstring Drawn(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && ++i == text.size()) break;
    out += text[i];
  }
  return out;
}

// What the text of a label needs in `room`: a label wraps at its width, as it is drawn
// (DT_WORDBREAK); one that holds a single line must show the whole text on it.
void LabelNeeds(HDC dc, const ControlTemplate& c, const std::wstring& text, const Edges& room,
                int lineHeight, std::vector<TextRoom>& texts) {
  const double width = room.right - room.left, height = room.bottom - room.top;
  const UINT format =
      DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | ((c.style & ctl::kNoPrefix) ? DT_NOPREFIX : 0);
  const bool wraps = height >= 2 * lineHeight;
  RECT drawn{0, 0, GrownEdge(width, 1.0), 0};
  DrawTextW(dc, text.c_str(), -1, &drawn, format | (wraps ? DT_WORDBREAK : 0));
  texts.push_back({double(drawn.right), width});  // wrapped: a word longer than the width
  texts.push_back({double(drawn.bottom), height});
}

void ButtonNeeds(HDC dc, const std::wstring& text, const Edges& room, UINT dpi,
                 std::vector<TextRoom>& texts) {
  const std::wstring drawn = Drawn(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, drawn.c_str(), static_cast<int>(drawn.size()), &size);
  const int margin = MulDiv(kButtonTextMarginAt96, static_cast<int>(dpi), 96);
  texts.push_back({double(size.cx + 2 * margin), room.right - room.left});
}

// The dialog's controls in template order, which is the order the dialog manager made
// them in; empty when the window's children are not the template's.
std::vector<::HWND> ControlsOf(::HWND dialog, const DialogTemplate& tmpl) {
  std::vector<::HWND> controls;
  for (::HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    controls.push_back(child);
  if (controls.size() != tmpl.controls.size()) return {};
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (GetDlgCtrlID(controls[i]) != tmpl.controls[i].id && tmpl.controls[i].id != -1) return {};
  return controls;
}

SIZE FrameAround(::HWND dialog, SIZE client, UINT dpi) {
  RECT r{0, 0, client.cx, client.cy};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  if (const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi"))
    adjust(&r, style, FALSE, exStyle, dpi);
  else
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

UINT WindowDpi(::HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(::HWND);
  if (const auto forWindow = User32<GetDpiForWindowFn>("GetDpiForWindow"))
    if (const UINT dpi = forWindow(window)) return dpi;
  HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(window, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HFONT TemplateFont(const DialogTemplate& tmpl, UINT dpi) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(tmpl.pointSize, static_cast<int>(dpi), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face = WidenUtf8(DialogFontOf(tmpl).face);
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

void FitDialogToTexts(::HWND dialog, const DialogTemplate& tmpl, HFONT font, UINT dpi) {
  const std::vector<::HWND> controls = ControlsOf(dialog, tmpl);
  if (controls.empty() || !font) return;
  HDC dc = GetDC(dialog);
  const HGDIOBJ previous = SelectObject(dc, font);
  const BaseUnits units = BaseUnitsOf(dc);
  std::vector<TextRoom> texts;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    if (c.kind != ControlClass::Static && c.kind != ControlClass::PushButton) continue;
    const std::wstring text = TextOf(controls[i]);
    if (text.empty()) continue;
    const Edges room = TemplateEdges(c, units);
    if (c.kind == ControlClass::Static)
      LabelNeeds(dc, c, text, room, units.y, texts);
    else
      ButtonNeeds(dc, text, room, dpi, texts);
  }
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);

  // Placed here even where every text fits: the dialog manager rounds each size apart from
  // its edge, which can take a pixel off a text that just fits and one off a touching edge.
  const double factor = TextFitFactor(texts);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    const Edges r = TemplateEdges(c, units);
    const int left = GrownEdge(r.left, factor), top = GrownEdge(r.top, factor);
    // An icon keeps the size of its picture; a combo box's height is that of its open list.
    const UINT keepSize = c.kind == ControlClass::Icon ? SWP_NOSIZE : 0;
    SetWindowPos(controls[i], nullptr, left, top, GrownEdge(r.right, factor) - left,
                 GrownEdge(r.bottom, factor) - top, SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
  }
  const SIZE client{GrownEdge(tmpl.cx * units.x / 4.0, factor),
                    GrownEdge(tmpl.cy * units.y / 8.0, factor)};
  const SIZE window = FrameAround(dialog, client, dpi);
  SetWindowPos(dialog, nullptr, 0, 0, window.cx, window.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepDpiChangesToDialog(::HWND dialog) {
  // DIALOG_DPI_CHANGE_BEHAVIORS: DDC_DISABLE_ALL is 1.
  using SetBehaviour = BOOL(WINAPI*)(::HWND, int, int);
  if (const auto set = User32<SetBehaviour>("SetDialogDpiChangeBehavior")) set(dialog, 1, 1);
}

}  // namespace zal
