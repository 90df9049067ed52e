/*
 * Keeps the range, position and step itself and redraws the bound bar after every change; while no
 * bar is bound, changes are kept but nothing is drawn.
 */
#include "framework/progress_ctrl.h"

#include "framework/backend.h"

namespace zal {

CProgressCtrl::~CProgressCtrl() { DestroyWindow(); }

void CProgressCtrl::Attach(CWnd* pBar) {
  m_pBar = pBar;
  Show();
}

void CProgressCtrl::DestroyWindow() {
  if (m_pBar) m_pBar->DestroyWindow();
  m_pBar = nullptr;
}

void CProgressCtrl::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_nPos < m_nLower) m_nPos = m_nLower;
  if (m_nPos > m_nUpper) m_nPos = m_nUpper;
  Show();
}

void CProgressCtrl::SetPos(int nPos) {
  // Clamped to the range: with range 0..100, SetPos(150) stores 100.
  m_nPos = nPos < m_nLower ? m_nLower : nPos > m_nUpper ? m_nUpper : nPos;
  Show();
}

void CProgressCtrl::SetStep(int nStep) { m_nStep = nStep; }

void CProgressCtrl::StepIt() {
  m_nPos += m_nStep;
  // Wraps by the overshoot: with range 0..100 and step 10, position 95 becomes 105, then 0 + 5 =
  // 5.
  if (m_nPos > m_nUpper) m_nPos = m_nLower + (m_nPos - m_nUpper);
  Show();
}

void CProgressCtrl::Show() {
  if (HWND bar = GetSafeHwnd()) ShowProgressBar(bar, m_nLower, m_nUpper, m_nPos);
}

}  // namespace zal
