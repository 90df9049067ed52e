#include "framework/win32/windows_h.h"

#include <commdlg.h>
#include <shlobj.h>

#include "framework/backend.h"
#include "framework/file_dialog.h"
#include "framework/win32/item_file_dialog.h"
#include "framework/win32/popup_owner.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

// The older common dialogs, for a system that cannot make the common item dialog. They
// take no order: their folders are listed by name.
std::optional<std::string> RunClassicFileDialog(const FileDialogRequest& request) {
  // The filter as the common dialogs take it: name and pattern, each ended by a NUL, and
  // one more NUL after the last.
  std::wstring filter = WidenUtf8(request.filterName);
  filter += L'\0';
  filter += WidenUtf8(request.filterPattern);
  filter += L'\0';
  const std::wstring initialDir = WidenUtf8(request.initialDir);
  const std::wstring defaultExt = WidenUtf8(request.defaultExt);
  std::wstring file(32768, L'\0');

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = AfxGetPopupOwner();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  // The folder the program runs in stays the same whatever folder the user goes to.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (request.open)
    ofn.Flags |= OFN_FILEMUSTEXIST;
  else
    ofn.Flags |= OFN_OVERWRITEPROMPT;
  const BOOL chosen = request.open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
  if (!chosen) return std::nullopt;
  return NarrowToUtf8(std::wstring(file.c_str()));
}

}  // namespace

std::optional<std::string> RunSystemFileDialog(const FileDialogRequest& request) {
  ItemDialogOutcome outcome = RunItemFileDialog(request);
  if (outcome.available) return std::move(outcome.chosen);
  return RunClassicFileDialog(request);
}

std::string AfxGetDocumentsFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)))
    folder = NarrowToUtf8(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace zal
