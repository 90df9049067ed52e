// Built for each backend, never run: this program links only where the backend defines every
// function that src/framework/backend.h lists, as it calls each of them once, in the list's
// order. ZalConfig alone would link without one that no dialog calls yet. CDialog's private
// CreateWindowOnce is the backend's own helper, which its DoModal and Create call.
#include "framework/backend.h"
#include "framework/busy_input.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/help.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "framework/wnd.h"

namespace zal {
namespace {

// Reaches the dialog's protected members, and calls the virtual one as CDialog's own.
class ContractDialog : public CDialog {
 public:
  using CDialog::CDialog;
  void CallProtected() {
    CDialog::OnSysCommand(SC_CLOSE, 0);
    OnDeviceChange(-1, {});
  }
};

void CallEach(CWinApp& app, const DialogTemplate& tmpl) {
  AfxWinMain(app, 0, nullptr);

  ContractDialog dialog(tmpl);  // CDialog::CDialog, and ~CDialog at the end
  dialog.DoModal();
  dialog.Create(tmpl.id);
  dialog.EndDialog(IDOK);
  dialog.CenterWindow();
  dialog.ShowWindow(SW_SHOW);
  dialog.UpdateWindow();
  dialog.GotoDlgCtrl(nullptr);
  dialog.GetSystemMenu();
  dialog.SetIcon(CIcon(), false);
  dialog.CallProtected();

  CWnd wnd;
  wnd.SetWindowText(wnd.GetWindowText());
  wnd.EnableWindow(wnd.IsWindowEnabled() && wnd.IsWindowVisible());
  wnd.SetAccessibleName({});
  wnd.SetAccessibleDescription({});
  wnd.DestroyWindow();
  CEdit edit;
  edit.SetSel(0, 0);
  CComboBox combo;
  combo.AddString({});
  combo.SetCurSel(combo.GetCount() + combo.GetCurSel());
  combo.GetItemDataString(0);
  combo.ResetContent();
  CMenu menu(nullptr);
  menu.AppendMenu(MF_SEPARATOR);
  AfxAddIconResource({0, {}});
  AfxLoadIcon(0);

  AfxMessageBox({});
  { CBusyInput busy(dialog); }
  WinHelp({}, 0);
  QuitHelp();
  ShowProgressBar(nullptr, 0, 0, 0);
  RunSystemFileDialog({});
  AfxGetDocumentsFolder();
}

}  // namespace
}  // namespace zal

int main() {
  // Its address kept, so that it is compiled and linked with all it calls; never called.
  void (*volatile callEach)(zal::CWinApp&, const zal::DialogTemplate&) = &zal::CallEach;
  (void)callEach;
  return 0;
}
