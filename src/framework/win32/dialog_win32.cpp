// CDialog on Win32: its window is a real dialog of the system's dialog manager, made from
// the template in memory, which gives the tab order, the mnemonics, Enter and Esc, the
// focus on the first tab stop with its text selected, and the system menu.
#include "framework/win32/windows_h.h"

#include "framework/help.h"
#include "framework/win32/dialog_fit.h"
#include "framework/translation.h"
#include "framework/win32/dialog_window.h"
#include "framework/win32/popup_owner.h"
#include "framework/window_registry.h"

namespace zal {
namespace {

::HWND H(const CWnd* w) { return w ? static_cast<::HWND>(w->GetSafeHwnd()) : nullptr; }

// Puts `hWnd` on its owner's centre (or the work area's, when the owner is hidden or
// minimized), kept inside the work area of the owner's monitor.
void Centre(::HWND hWnd) {
  ::HWND owner = GetWindow(hWnd, GW_OWNER);
  RECT window;
  GetWindowRect(hWnd, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT around = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  const LONG width = window.right - window.left, height = window.bottom - window.top;
  LONG left = (around.left + around.right) / 2 - width / 2;
  LONG top = (around.top + around.bottom) / 2 - height / 2;
  if (left + width > work.right) left = work.right - width;
  if (top + height > work.bottom) top = work.bottom - height;
  if (left < work.left) left = work.left;
  if (top < work.top) top = work.top;
  SetWindowPos(hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CDialogWindow::RunModal(::HWND owner) {
  m_modal = true;
  const std::vector<WORD> tmpl = BuildDialogTemplate(m_dialog.m_template);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                 reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), owner, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
}

bool CDialogWindow::CreateModeless(::HWND owner) {
  m_modal = false;
  const std::vector<WORD> tmpl = BuildDialogTemplate(m_dialog.m_template);
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), owner,
                                    DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialogWindow::BindControls() {
  m_dialog.m_controls.clear();
  for (const ControlTemplate& c : m_dialog.m_template.controls) {
    if (c.id == -1) continue;
    std::unique_ptr<CWnd> wrapper = MakeControlWrapper(c.kind);
    wrapper->m_hWnd = GetDlgItem(m_hWnd, c.id);
    // The template's initial strings of a list, as the dialog's initialisation data adds them.
    if (c.kind == ControlClass::ComboBox)
      for (const std::string& item : c.items)
        static_cast<CComboBox*>(wrapper.get())->AddString(item);
    if (!c.accessibleName.empty()) wrapper->SetAccessibleName(Tr(c.accessibleName));
    if (!c.accessibleDescription.empty())
      wrapper->SetAccessibleDescription(Tr(c.accessibleDescription));
    m_dialog.m_controls[c.id] = std::move(wrapper);
  }
}

void CDialogWindow::OnDpiChanged(UINT dpi, const RECT* suggested) {
  // The template's font made again at the new DPI for every control; the dialog manager
  // keeps the one it made for the dialog, and deletes it with the dialog.
  HFONT font = TemplateFont(m_dialog.m_template, dpi);
  if (!font) return;
  for (::HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (m_dpiFont) DeleteObject(m_dpiFont);
  m_dpiFont = font;
  if (suggested)
    SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FitDialogToTexts(m_hWnd, m_dialog.m_template, font, dpi);
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

INT_PTR CALLBACK CDialogWindow::DialogProc(::HWND hWnd, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
  auto* self = reinterpret_cast<CDialogWindow*>(GetWindowLongPtrW(hWnd, DWLP_USER));
  if (!self) return FALSE;
  CDialog& dlg = self->m_dialog;
  switch (message) {
    case WM_INITDIALOG: {
      self->m_hWnd = hWnd;
      dlg.m_hWnd = hWnd;
      self->BindControls();
      // The dialog's font is set, at its DPI: room for every text before it is placed.
      KeepDpiChangesToDialog(hWnd);
      FitDialogToTexts(hWnd, dlg.m_template,
                       reinterpret_cast<HFONT>(SendMessageW(hWnd, WM_GETFONT, 0, 0)),
                       WindowDpi(hWnd));
      RECT before{};
      GetWindowRect(hWnd, &before);
      const BOOL focusDefault = dlg.OnInitDialog() ? TRUE : FALSE;
      // A modal dialog that did not place itself while it was initialised is centred over
      // its owner, at the size it has now.
      RECT after{};
      GetWindowRect(hWnd, &after);
      if (self->m_modal && before.left == after.left && before.top == after.top) Centre(hWnd);
      return focusDefault;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      const bool fromList = lParam && dlg.m_template.Find(id) &&
                            dlg.m_template.Find(id)->kind == ControlClass::ComboBox;
      if (fromList) {
        if (code == CBN_SELCHANGE) dlg.OnNotifySelChange(id);
      } else if (code == BN_CLICKED) {
        dlg.OnCommand(id);
      }
      return TRUE;
    }
    case WM_SYSCOMMAND:
      dlg.OnSysCommand(static_cast<unsigned>(wParam), static_cast<long>(lParam));
      return TRUE;
    case WM_HELP: dlg.OnHelp(); return TRUE;
    case WM_DEVICECHANGE:
      // An adapter came or went (DBT_DEVNODES_CHANGED, or an arrival or removal); the
      // system's own answer stays, which grants a query.
      dlg.OnNotifyDeviceChange();
      return FALSE;
    case WM_DPICHANGED:
      self->OnDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_NCDESTROY:
      for (auto& [id, control] : dlg.m_controls) control->m_hWnd = nullptr;
      dlg.m_hWnd = nullptr;
      self->m_hWnd = nullptr;
      if (self->m_dpiFont) DeleteObject(self->m_dpiFont);
      self->m_dpiFont = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

CDialog::CDialog(const DialogTemplate& tmpl, CWnd* pParentWnd)
    : m_template(tmpl), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  if (AfxGetMainWnd() == this) AfxSetMainWnd(nullptr);
  if (m_hWnd) ::DestroyWindow(static_cast<::HWND>(m_hWnd));
}

bool CDialog::CreateWindowOnce(CWnd* pOwner) {
  if (!m_pWindow) m_pWindow = std::make_unique<CDialogWindow>(*this);
  ::HWND owner = pOwner == this ? nullptr : H(pOwner);
  return m_pWindow->CreateModeless(owner);
}

int CDialog::DoModal() {
  CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  ::HWND owner = pOwner == this ? nullptr : PopupOwnerOf(H(pOwner));
  if (!m_pWindow) m_pWindow = std::make_unique<CDialogWindow>(*this);
  const INT_PTR result = m_pWindow->RunModal(owner);
  if (AfxGetMainWnd() == this) {
    AfxSetMainWnd(nullptr);
    QuitHelp();
  }
  return static_cast<int>(result);
}

bool CDialog::Create(int nIDTemplate, CWnd* pParentWnd) {
  (void)nIDTemplate;  // the template is the class's own
  return CreateWindowOnce(pParentWnd ? pParentWnd : AfxGetMainWnd());
}

void CDialog::EndDialog(int nResult) {
  if (!m_hWnd) return;
  if (m_pWindow && m_pWindow->IsModal())
    ::EndDialog(static_cast<::HWND>(m_hWnd), nResult);
  else
    ::ShowWindow(static_cast<::HWND>(m_hWnd), SW_HIDE);
}

void CDialog::OnSysCommand(unsigned nID, long lParam) {
  // The window system's own handling: move, close and the rest.
  if (m_hWnd) DefWindowProcW(static_cast<::HWND>(m_hWnd), WM_SYSCOMMAND, nID, lParam);
}

void CDialog::OnDeviceChange(int, std::function<void()> handler) {
  m_deviceChange = std::move(handler);
}

CMenu* CDialog::GetSystemMenu(bool bRevert) {
  if (!m_hWnd) return nullptr;
  HMENU menu = ::GetSystemMenu(static_cast<::HWND>(m_hWnd), bRevert ? TRUE : FALSE);
  if (!menu) return nullptr;
  m_pSystemMenu = std::make_unique<CMenu>(menu);
  return m_pSystemMenu.get();
}

void CDialog::SetIcon(const CIcon& icon, bool bBigIcon) {
  if (m_hWnd && !icon.IsNull())
    SendMessageW(static_cast<::HWND>(m_hWnd), WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon.Handle()));
}

void CDialog::GotoDlgCtrl(CWnd* pCtrl) {
  // The dialog manager's own move of the focus, which selects an edit control's text.
  if (m_hWnd && H(pCtrl))
    SendMessageW(static_cast<::HWND>(m_hWnd), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(H(pCtrl)),
                 TRUE);
}

void CDialog::CenterWindow() {
  if (m_hWnd) Centre(static_cast<::HWND>(m_hWnd));
}

void CDialog::ShowWindow(int nCmdShow) {
  if (m_hWnd) ::ShowWindow(static_cast<::HWND>(m_hWnd), nCmdShow);
}

void CDialog::UpdateWindow() {
  if (m_hWnd) ::UpdateWindow(static_cast<::HWND>(m_hWnd));
}

}  // namespace zal
