// Windows as the dialogs see them: a handle to a window of the window system, and what the
// dialogs do with their controls. The handle is the backend's (a widget on Qt, an HWND on
// Win32); nothing here names a type of either. The operations, but MakeControlWrapper, are
// the backend's (framework/backend.h).
#pragma once

#include <memory>
#include <string>

#include "framework/dialog_template.h"

namespace zal {

/// The window system's handle of a window or control; null when it has none.
using HWND = void*;

/// A window or control. It does not own its window: the dialog that holds it does.
class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }

  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);
  void EnableWindow(bool bEnable = true);
  bool IsWindowEnabled() const;
  bool IsWindowVisible() const;
  /// What a screen reader says of the control after its name.
  void SetAccessibleDescription(const std::string& text);
  /// What a screen reader calls the control, in place of its label.
  void SetAccessibleName(const std::string& text);
  /// Destroys the window; the object stays, without one.
  void DestroyWindow();

  HWND m_hWnd = nullptr;  ///< set by the backend while the window exists
};

/// A single-line text field.
class CEdit : public CWnd {
 public:
  /// Selects characters `nStart` to `nEnd`; (0, 0) puts the caret at the start, which also
  /// shows the beginning of a text wider than the field.
  void SetSel(int nStart, int nEnd);
};

class CButton : public CWnd {};

/// A drop-down list.
class CComboBox : public CWnd {
 public:
  /// Appends `text` (with `data`, a string kept beside it, and `tip`, shown when pointed at)
  /// and returns its index.
  int AddString(const std::string& text, const std::string& data = {}, const std::string& tip = {});
  int GetCount() const;
  /// Removes every item.
  void ResetContent();
  /// The selected item's index; -1 for none.
  int GetCurSel() const;
  /// Selects item `nSelect`; -1 (or an index outside the list) selects none.
  void SetCurSel(int nSelect);
  /// The data of item `nIndex`; empty for none.
  std::string GetItemDataString(int nIndex) const;
};

/// A menu of window commands: the dialog's system menu.
class CMenu {
 public:
  explicit CMenu(HWND hMenu) : m_hMenu(hMenu) {}
  /// Appends an item: a command `nIDNewItem` named `text`, or with MF_SEPARATOR a separator.
  void AppendMenu(unsigned nFlags, unsigned nIDNewItem = 0, const std::string& text = {});
  HWND m_hMenu;
};

/// An icon, loaded from its resource; shared, since windows and the dialog hold it alike.
class CIcon {
 public:
  CIcon() = default;
  explicit CIcon(std::shared_ptr<void> handle) : m_handle(std::move(handle)) {}
  bool IsNull() const { return !m_handle; }
  void* Handle() const { return m_handle.get(); }

 private:
  std::shared_ptr<void> m_handle;
};

/// The object through which a dialog addresses a control of class `kind` (a CEdit, a
/// CComboBox, a CButton or a plain CWnd); the backend gives it the control's handle.
std::unique_ptr<CWnd> MakeControlWrapper(ControlClass kind);

/// Makes icon resource `icon` known to AfxLoadIcon (and to the icons of templates).
void AfxAddIconResource(const IconResource& icon);
/// Loads icon resource `nIDResource`; a null icon when it cannot be loaded.
CIcon AfxLoadIcon(int nIDResource);

}  // namespace zal
