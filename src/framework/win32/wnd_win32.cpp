// Windows, controls, menus and icons on Win32: a window's handle is its HWND, and every
// operation is the control's own message.
#include "framework/win32/windows_h.h"

#include <map>
#include <vector>

#include "framework/afx_ids.h"
#include "framework/win32/accessible_annotations.h"
#include "framework/wnd.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

::HWND H(const CWnd* w) { return w ? static_cast<::HWND>(w->GetSafeHwnd()) : nullptr; }

// The strings kept beside the items of each list, by the list's window.
std::map<::HWND, std::vector<std::string>>& ItemData() {
  static std::map<::HWND, std::vector<std::string>> data;
  return data;
}

std::map<int, CIcon>& LoadedIcons() {
  static std::map<int, CIcon> icons;
  return icons;
}

}  // namespace

std::string CWnd::GetWindowText() const {
  ::HWND h = H(this);
  if (!h) return {};
  std::wstring text(std::size_t(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(std::size_t(::GetWindowTextW(h, text.data(), int(text.size()))));
  return NarrowToUtf8(text);
}

void CWnd::SetWindowText(const std::string& text) {
  if (::HWND h = H(this)) ::SetWindowTextW(h, WidenUtf8(text).c_str());
}

void CWnd::EnableWindow(bool bEnable) {
  if (::HWND h = H(this)) ::EnableWindow(h, bEnable ? TRUE : FALSE);
}

bool CWnd::IsWindowEnabled() const {
  ::HWND h = H(this);
  return h && ::IsWindowEnabled(h);
}

bool CWnd::IsWindowVisible() const {
  ::HWND h = H(this);
  return h && ::IsWindowVisible(h);
}

// Windows names a control from its label and reads its text; the rest is an annotation
// of Active Accessibility's property service.
void CWnd::SetAccessibleDescription(const std::string& text) {
  AnnotateControl(H(this), AccessibleText::Description, text);
}

void CWnd::SetAccessibleName(const std::string& text) {
  AnnotateControl(H(this), AccessibleText::Name, text);
}

void CWnd::DestroyWindow() {
  if (::HWND h = H(this)) {
    ItemData().erase(h);
    ::DestroyWindow(h);
  }
  m_hWnd = nullptr;
}

void CEdit::SetSel(int nStart, int nEnd) {
  if (::HWND h = H(this)) SendMessageW(h, EM_SETSEL, WPARAM(nStart), LPARAM(nEnd));
}

int CComboBox::AddString(const std::string& text, const std::string& data, const std::string&) {
  ::HWND h = H(this);
  if (!h) return -1;
  const LRESULT index =
      SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidenUtf8(text).c_str()));
  if (index < 0) return -1;
  std::vector<std::string>& items = ItemData()[h];
  if (std::size_t(index) > items.size()) items.resize(std::size_t(index));
  items.insert(items.begin() + index, data);  // a sorted list inserts, not appends
  return int(index);
}

void CComboBox::ResetContent() {
  if (::HWND h = H(this)) {
    SendMessageW(h, CB_RESETCONTENT, 0, 0);
    ItemData().erase(h);
  }
}

int CComboBox::GetCount() const {
  ::HWND h = H(this);
  return h ? int(SendMessageW(h, CB_GETCOUNT, 0, 0)) : 0;
}

int CComboBox::GetCurSel() const {
  ::HWND h = H(this);
  return h ? int(SendMessageW(h, CB_GETCURSEL, 0, 0)) : -1;
}

void CComboBox::SetCurSel(int nSelect) {
  if (::HWND h = H(this)) SendMessageW(h, CB_SETCURSEL, WPARAM(nSelect), 0);
}

std::string CComboBox::GetItemDataString(int nIndex) const {
  const auto it = ItemData().find(H(this));
  if (it == ItemData().end() || nIndex < 0 || std::size_t(nIndex) >= it->second.size()) return {};
  return it->second[std::size_t(nIndex)];
}

void CMenu::AppendMenu(unsigned nFlags, unsigned nIDNewItem, const std::string& text) {
  if (!m_hMenu) return;
  const std::wstring wide = WidenUtf8(text);
  AppendMenuW(static_cast<HMENU>(m_hMenu), nFlags, nIDNewItem,
              (nFlags & MF_SEPARATOR) ? nullptr : wide.c_str());
}

// The icons are the executable's own .ico resources: nothing to register.
void AfxAddIconResource(const IconResource&) {}

CIcon AfxLoadIcon(int nIDResource) {
  if (const auto it = LoadedIcons().find(nIDResource); it != LoadedIcons().end()) return it->second;
  // Shared: the system keeps one copy and frees it; the handle is never destroyed here.
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nIDResource), IMAGE_ICON, 0,
                           0, LR_DEFAULTSIZE | LR_SHARED);
  if (!icon) return {};
  return LoadedIcons()[nIDResource] = CIcon(std::shared_ptr<void>(icon, [](void*) {}));
}

}  // namespace zal
