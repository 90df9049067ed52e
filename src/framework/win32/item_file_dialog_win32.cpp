#include "framework/win32/item_file_dialog.h"

#include "framework/win32/windows_h.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include "framework/file_dialog.h"
#include "framework/win32/folder_view_order.h"
#include "framework/win32/popup_owner.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

using Microsoft::WRL::ComPtr;

// COM on this thread while a dialog runs; a start made before is left as it is.
class ComOnThisThread {
 public:
  ComOnThisThread() : m_started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComOnThisThread() {
    if (m_started) CoUninitialize();
  }
  ComOnThisThread(const ComOnThisThread&) = delete;
  ComOnThisThread& operator=(const ComOnThisThread&) = delete;

 private:
  bool m_started;
};

// Lists each folder the dialog comes to newest first, once its view is there. It lives
// on the stack for as long as the dialog runs, so it counts no references.
class NewestFirstEvents final : public IFileDialogEvents {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileDialogEvents)) {
      *object = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    ListNewestFirst(dialog);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  // Not handled: the dialog asks the user as it always does.
  HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                             FDE_SHAREVIOLATION_RESPONSE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                        FDE_OVERWRITE_RESPONSE*) override {
    return E_NOTIMPL;
  }
};

void Describe(IFileDialog* dialog, const FileDialogRequest& request) {
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Files of the file system only; the folder the program runs in stays the same whatever
  // folder the user goes to.
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST;
  options |= request.open ? FOS_FILEMUSTEXIST : FOS_OVERWRITEPROMPT;
  dialog->SetOptions(options);

  const std::wstring filterName = WidenUtf8(request.filterName);
  const std::wstring filterPattern = WidenUtf8(request.filterPattern);
  const COMDLG_FILTERSPEC filter{filterName.c_str(), filterPattern.c_str()};
  dialog->SetFileTypes(1, &filter);
  dialog->SetFileTypeIndex(1);
  if (!request.defaultExt.empty()) {
    const std::wstring extension = WidenUtf8(request.defaultExt);
    dialog->SetDefaultExtension(extension.c_str());
  }
  ComPtr<IShellItem> folder;
  if (!request.initialDir.empty() &&
      SUCCEEDED(SHCreateItemFromParsingName(WidenUtf8(request.initialDir).c_str(), nullptr,
                                            IID_PPV_ARGS(&folder))))
    dialog->SetFolder(folder.Get());
}

}  // namespace

ItemDialogOutcome RunItemFileDialog(const FileDialogRequest& request) {
  const ComOnThisThread com;
  NewestFirstEvents events;  // outlives the dialog, which holds it while advised
  ComPtr<IFileDialog> dialog;
  if (FAILED(CoCreateInstance(request.open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr,
                              CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return {};
  Describe(dialog.Get(), request);

  DWORD cookie = 0;
  const bool advised = request.newestFirst && SUCCEEDED(dialog->Advise(&events, &cookie));
  const HRESULT shown = dialog->Show(AfxGetPopupOwner());
  if (advised) dialog->Unadvise(cookie);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {true, std::nullopt};
  if (FAILED(shown)) return {};

  ComPtr<IShellItem> result;
  PWSTR path = nullptr;
  if (FAILED(dialog->GetResult(&result)) ||
      FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)))
    return {true, std::nullopt};
  std::string chosen = NarrowToUtf8(path);
  CoTaskMemFree(path);
  return {true, std::move(chosen)};
}

}  // namespace zal
