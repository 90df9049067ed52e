// One run of a dialog's data exchange between its controls and its members.
#pragma once

namespace zal {

class CDialog;
class CWnd;

/// One run of a dialog's data exchange: its direction, and the control that the last
/// exchange prepared, which gets the focus when an entry is refused.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate);

  /// The control `nIDC` of the dialog, now the one that a refusal points at; null when the
  /// dialog has none.
  CWnd* PrepareCtrl(int nIDC);
  /// The same for an edit control.
  CWnd* PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
  /// Refuses the last prepared control's entry: it gets the focus with its text selected,
  /// and every exchange after this one does nothing.
  void Fail();
  bool Failed() const { return m_bFailed; }

  const bool m_bSaveAndValidate;  ///< true: controls to members, with validation
  CDialog* const m_pDlgWnd;
  CWnd* m_pLastControl = nullptr;

 private:
  bool m_bFailed = false;
};

}  // namespace zal
