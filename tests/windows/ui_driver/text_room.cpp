// GetDpiForWindow is Windows 10's; the core is built for older ones.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include "text_room.h"

#include "platform/system/text_win32.h"
#include "windows_found.h"

namespace ui_driver {
namespace {

// The text of a control of another process: WM_GETTEXT, which the system carries across.
std::wstring TextOf(HWND control) {
  const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.find(L'\0'));
  return text;
}

// A button's text as drawn: a mnemonic's ampersand is not, "&&" is one ampersand.
std::wstring Drawn(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && ++i == text.size()) break;
    out += text[i];
  }
  return out;
}

bool IsPushButton(LONG_PTR style) {
  const LONG_PTR type = style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// A memory device context with the font `face` of `points` points at `dpi` selected, as
// the dialog manager makes a template's font.
class FontContext {
 public:
  FontContext(const std::wstring& face, int points, int dpi)
      : m_font(CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str())) {
    if (!m_font) throw DriverError{"the font \"" + zal::NarrowToUtf8(face) + "\" cannot be made"};
    m_dc = CreateCompatibleDC(nullptr);
    m_previous = SelectObject(m_dc, m_font);
  }
  ~FontContext() {
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_font);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;
  HDC Dc() const { return m_dc; }

 private:
  HFONT m_font;
  HDC m_dc = nullptr;
  HGDIOBJ m_previous = nullptr;
};

}  // namespace

SIZE DialogBaseUnits(HWND dialog, const std::wstring& face, int points) {
  const FontContext context(face, points, static_cast<int>(GetDpiForWindow(dialog)));
  // The alphabet's average character width, rounded, and the font's height.
  static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  TEXTMETRICW metrics{};
  GetTextMetricsW(context.Dc(), &metrics);
  SIZE alphabet{};
  GetTextExtentPoint32W(context.Dc(), kAlphabet, 52, &alphabet);
  return {(alphabet.cx / 26 + 1) / 2, metrics.tmHeight};
}

std::vector<TextRoomSeen> TextRooms(HWND dialog, const std::wstring& face, int points,
                                    int buttonMarginAt96) {
  const int dpi = static_cast<int>(GetDpiForWindow(dialog));
  const FontContext context(face, points, dpi);
  HDC dc = context.Dc();
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  std::vector<TextRoomSeen> seen;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const bool label = cls == L"Static" && (style & SS_TYPEMASK) == SS_LEFT;
    const bool button = cls == L"Button" && IsPushButton(style);
    if (!label && !button) continue;
    const std::wstring text = TextOf(child);
    if (text.empty()) continue;
    RECT room{};
    GetClientRect(child, &room);
    SIZE needed{};
    if (label) {
      // As a left-aligned static draws itself: wrapped at its width.
      RECT r{0, 0, room.right, 0};
      DrawTextW(dc, text.c_str(), -1, &r,
                DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS |
                    ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
      needed = {r.right, r.bottom};
    } else {
      const std::wstring drawn = Drawn(text);
      GetTextExtentPoint32W(dc, drawn.c_str(), static_cast<int>(drawn.size()), &needed);
      needed.cx += 2 * MulDiv(buttonMarginAt96, dpi, 96);
      needed.cy = metrics.tmHeight;
    }
    const bool whole = needed.cx <= room.right && needed.cy <= room.bottom;
    seen.push_back({GetDlgCtrlID(child), cls, text, needed, {room.right, room.bottom}, whole});
  }
  return seen;
}

std::string Describe(const TextRoomSeen& s) {
  const auto size = [](SIZE z) { return std::to_string(z.cx) + "x" + std::to_string(z.cy); };
  return std::to_string(s.id) + " " + zal::NarrowToUtf8(s.cls) + " needs " + size(s.needed) +
         " has " + size(s.room) + " " + (s.whole ? "whole" : "CUT") + " " +
         zal::NarrowToUtf8(s.text);
}

}  // namespace ui_driver
