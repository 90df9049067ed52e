// A progress bar that the transfers drive: bound to a progress control of a dialog, and
// drawn at once on every change, since a transfer runs without returning to the event loop.
// The drawing is the backend's (framework/backend.h).
#pragma once

#include "config/progress_sink.h"
#include "framework/wnd.h"

namespace zal {

class CProgressCtrl : public IProgressSink {
 public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;
  CProgressCtrl(const CProgressCtrl&) = delete;
  CProgressCtrl& operator=(const CProgressCtrl&) = delete;

  /// Binds the control to its bar on screen; a control without a bar does nothing.
  void Attach(CWnd* pBar);
  HWND GetSafeHwnd() const { return m_pBar ? m_pBar->GetSafeHwnd() : nullptr; }
  /// Destroys the bar's window; the control is unbound afterwards.
  void DestroyWindow();

  void SetRange(int nLower, int nUpper) override;
  void SetPos(int nPos) override;
  void SetStep(int nStep) override;
  /// Advances by the step; past the upper bound it starts again from the lower one.
  void StepIt() override;

 private:
  void Show();

  CWnd* m_pBar = nullptr;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nStep = 10;
};

}  // namespace zal
