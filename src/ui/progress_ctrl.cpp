#include "ui/progress_ctrl.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QProgressBar>

namespace zal {

CProgressCtrl::~CProgressCtrl() { DestroyWindow(); }

void CProgressCtrl::Attach(QProgressBar* pBar) {
  m_pBar = pBar;
  if (m_pBar) {
    m_nLower = m_pBar->minimum();
    m_nUpper = m_pBar->maximum();
    m_nPos = m_pBar->value() < m_nLower ? m_nLower : m_pBar->value();
    Show();
  }
}

void CProgressCtrl::DestroyWindow() {
  delete m_pBar.data();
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
  m_nPos = nPos < m_nLower ? m_nLower : nPos > m_nUpper ? m_nUpper : nPos;
  Show();
}

void CProgressCtrl::SetStep(int nStep) { m_nStep = nStep; }

void CProgressCtrl::StepIt() {
  m_nPos += m_nStep;
  if (m_nPos > m_nUpper) m_nPos = m_nLower + (m_nPos - m_nUpper);
  Show();
}

void CProgressCtrl::Show() {
  if (!m_pBar) return;
  if (m_pBar->minimum() == m_nLower && m_pBar->maximum() == m_nUpper && m_pBar->value() == m_nPos)
    return;  // the bar on screen shows this already
  // QProgressBar repaints itself on a new value, and a new range would paint again later:
  // both changes are made unpainted, and the bar alone is painted once, now, since the
  // transfer does not return to the event loop before it ends.
  m_pBar->setUpdatesEnabled(false);
  m_pBar->setRange(m_nLower, m_nUpper);
  m_pBar->setValue(m_nPos);
  m_pBar->setUpdatesEnabled(true);
  m_pBar->repaint();
  // A screen reader hears of each change on screen and asks for the new value: answer
  // what it has asked so far, taking no input and running no timers meanwhile. With no
  // assistive technology listening there is nothing to answer, and the step stays cheap.
  if (m_pBar->isVisible() && QAccessible::isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

}  // namespace zal
