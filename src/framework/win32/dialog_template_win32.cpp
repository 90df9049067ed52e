// A dialog template as the system's dialog manager reads it: DLGTEMPLATEEX and one
// DLGITEMTEMPLATEEX per control, each DWORD-aligned, texts in UTF-16.
#include "framework/win32/windows_h.h"

#include "framework/win32/dialog_window.h"
#include "framework/translation.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

class TemplateWriter {
 public:
  void Word(WORD w) { m_words.push_back(w); }
  void DWord(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Short(short s) { Word(static_cast<WORD>(s)); }
  void Text(const std::string& text) {
    for (wchar_t c : WidenUtf8(text)) Word(static_cast<WORD>(c));
    Word(0);
  }
  /// A class or title given by number: 0xFFFF, then the number.
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  void AlignToDWord() {
    if (m_words.size() % 2) Word(0);
  }
  std::vector<WORD> Take() { return std::move(m_words); }

 private:
  std::vector<WORD> m_words;
};

DWORD ControlStyle(const ControlTemplate& c) {
  using namespace ctl;
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (c.style & kTabStop) style |= WS_TABSTOP;
  if (c.style & kDisabled) style |= WS_DISABLED;
  if (c.style & kGroup) style |= WS_GROUP;
  if (c.style & kBorder) style |= WS_BORDER;
  if (c.style & kVScroll) style |= WS_VSCROLL;
  switch (c.kind) {
    case ControlClass::PushButton:
      style |= (c.style & kDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case ControlClass::Edit:
      style |= (c.style & kRightAlign) ? ES_RIGHT : ES_LEFT;
      if (c.style & kReadOnly) style |= ES_READONLY;
      if (c.style & kAutoHScroll) style |= ES_AUTOHSCROLL;
      break;
    case ControlClass::Static:
      style |= SS_LEFT;
      if (c.style & kNoPrefix) style |= SS_NOPREFIX;
      break;
    case ControlClass::Icon: style |= SS_ICON; break;
    case ControlClass::ComboBox:
      style |= CBS_DROPDOWNLIST;
      if (c.style & kSorted) style |= CBS_SORT;
      break;
    case ControlClass::ProgressBar:
      if (c.style & kSmooth) style |= PBS_SMOOTH;
      break;
  }
  return style;
}

void ControlClassOf(TemplateWriter& w, ControlClass kind) {
  switch (kind) {
    case ControlClass::PushButton: return w.Ordinal(0x0080);
    case ControlClass::Edit: return w.Ordinal(0x0081);
    case ControlClass::Static:
    case ControlClass::Icon: return w.Ordinal(0x0082);
    case ControlClass::ComboBox: return w.Ordinal(0x0085);
    case ControlClass::ProgressBar: return w.Text("msctls_progress32");
  }
}

}  // namespace

Win32DialogFont DialogFontOf(const DialogTemplate& tmpl) {
  // The templates are drawn in MS Sans Serif, 8 points. Windows' MS Sans Serif is a bitmap
  // font with a few fixed sizes, so at 150 % and 200 % the system falls back to the nearest
  // size it has and the dialog, measured in it, does not grow with the scale. The shell
  // dialog font names the same design in a scalable form: DS_SHELLFONT with the face
  // "MS Shell Dlg", which the system resolves through its font substitutes (Microsoft Sans
  // Serif or Tahoma on Windows, Tahoma in Wine). Any other face is asked for as given.
  if (tmpl.fontName == "MS Sans Serif") return {"MS Shell Dlg", DS_SHELLFONT};
  return {tmpl.fontName, DS_SETFONT};
}

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& tmpl) {
  TemplateWriter w;
  const Win32DialogFont font = DialogFontOf(tmpl);
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | font.style;
  if (tmpl.style & dlg::kVisible) style |= WS_VISIBLE;
  const DWORD exStyle = (tmpl.style & dlg::kAppWindow) ? WS_EX_APPWINDOW : 0;
  w.Word(1);       // dlgVer
  w.Word(0xFFFF);  // signature: the extended template
  w.DWord(0);      // helpID
  w.DWord(exStyle);
  w.DWord(style);
  w.Word(static_cast<WORD>(tmpl.controls.size()));
  w.Short(0);  // placed at 0, 0: the framework centres it
  w.Short(0);
  w.Short(static_cast<short>(tmpl.cx));
  w.Short(static_cast<short>(tmpl.cy));
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.Text(Tr(tmpl.caption));
  w.Word(static_cast<WORD>(tmpl.pointSize));
  w.Word(FW_NORMAL);
  w.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
  w.Text(font.face);
  for (const ControlTemplate& c : tmpl.controls) {
    w.AlignToDWord();
    w.DWord(0);  // helpID
    w.DWord(0);  // exStyle
    w.DWord(ControlStyle(c));
    w.Short(static_cast<short>(c.x));
    w.Short(static_cast<short>(c.y));
    w.Short(static_cast<short>(c.cx));
    w.Short(static_cast<short>(c.cy));
    w.DWord(static_cast<DWORD>(c.id));
    ControlClassOf(w, c.kind);
    if (c.kind == ControlClass::Icon)
      w.Ordinal(static_cast<WORD>(c.iconId));
    else
      w.Text(c.text.empty() ? c.text : Tr(c.text));
    w.Word(0);  // no creation data
  }
  return w.Take();
}

}  // namespace zal
