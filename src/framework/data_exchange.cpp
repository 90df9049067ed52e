#include "framework/data_exchange.h"

#include "framework/dialog.h"

namespace zal {

CDataExchange::CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* ctrl = m_pDlgWnd->GetDlgItem(nIDC);
  m_pLastControl = ctrl;
  return ctrl;
}

void CDataExchange::Fail() {
  m_bFailed = true;
  // Only an entry read from the screen can be refused; showing a value cannot fail.
  if (m_bSaveAndValidate && m_pLastControl) m_pDlgWnd->GotoDlgCtrl(m_pLastControl);
}

}  // namespace zal
