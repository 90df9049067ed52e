/*
 * Text fields pass through one template that either formats a member into its control or parses
 * the control's text back, refusing a bad entry with a prompt and marking the exchange failed.
 * Range checks, combo indices and progress-bar binding keep the same rule: once an exchange has
 * failed, every later call does nothing.
 */
#include "framework/ddx.h"

#include "framework/ddx_rules.h"
#include "framework/dialog.h"
#include "framework/message_box.h"
#include "framework/progress_ctrl.h"

namespace zal {
namespace {

template <typename T, typename Parse, typename Format>
void ExchangeText(CDataExchange* pDX, int nIDC, T& value, Parse parse, Format format,
                  const std::string& prompt) {
  // Returning before PrepareEditCtrl keeps the refused control as the last prepared one.
  if (pDX->Failed()) return;
  CWnd* edit = pDX->PrepareEditCtrl(nIDC);
  if (!edit) return;
  if (!pDX->m_bSaveAndValidate) {
    edit->SetWindowText(format(value));
    return;
  }
  // Text that does not parse leaves the member unchanged.
  if (const auto parsed = parse(edit->GetWindowText())) {
    value = *parsed;
    return;
  }
  AfxMessageBox(prompt, MB_ICONEXCLAMATION);
  pDX->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeText(pDX, nIDC, value, ddx::ParseInt, ddx::FormatInt, ddx::PromptInt());
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::uint32_t& value) {
  ExchangeText(pDX, nIDC, value, ddx::ParseDWord, ddx::FormatDWord, ddx::PromptDWord());
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeText(pDX, nIDC, value, ddx::ParseDouble, ddx::FormatDouble, ddx::PromptDouble());
}

void DDV_MinMaxDWord(CDataExchange* pDX, std::uint32_t value, std::uint32_t minVal,
                     std::uint32_t maxVal) {
  if (pDX->Failed() || !pDX->m_bSaveAndValidate) return;
  // Bounds are inclusive: with 1 and 10, both 1 and 10 pass and 11 is refused.
  if (value >= minVal && value <= maxVal) return;
  AfxMessageBox(ddx::PromptDWordRange(minVal, maxVal), MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
  if (pDX->Failed() || !pDX->m_bSaveAndValidate) return;
  if (value >= minVal && value <= maxVal) return;
  AfxMessageBox(ddx::PromptDoubleRange(minVal, maxVal), MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  if (pDX->Failed()) return;
  auto* combo = static_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (!combo) return;
  if (pDX->m_bSaveAndValidate)
    index = combo->GetCurSel();
  else
    combo->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl) {
  // A control that already holds a window stays bound, so later exchanges never rebind it.
  if (pDX->Failed() || rControl.GetSafeHwnd()) return;
  rControl.Attach(pDX->PrepareCtrl(nIDC));
}

}  // namespace zal
