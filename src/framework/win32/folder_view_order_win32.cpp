#include "framework/win32/folder_view_order.h"

#include <shlguid.h>
#include <shlobj.h>
#include <wrl/client.h>
// The property keys, which no library of the system defines, are defined here.
#include <initguid.h>
#include <propkey.h>

#include <optional>

namespace zal {
namespace {

using Microsoft::WRL::ComPtr;

// The view of the folder the dialog shows: its folder-view service, or the active view of
// its browser where the dialog offers no such service (Wine's).
ComPtr<IFolderView2> ViewOf(IFileDialog* dialog) {
  ComPtr<IServiceProvider> services;
  ComPtr<IFolderView2> view;
  if (FAILED(dialog->QueryInterface(IID_PPV_ARGS(&services)))) return view;
  if (SUCCEEDED(services->QueryService(SID_SFolderView, IID_PPV_ARGS(&view)))) return view;
  ComPtr<IShellBrowser> browser;
  ComPtr<IShellView> active;
  if (SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&browser))) &&
      SUCCEEDED(browser->QueryActiveShellView(&active)) && active)
    active.As(&view);
  return view;
}

// The view's column that shows when each file was last changed.
std::optional<int> DateColumn(IFolderView2* view) {
  ComPtr<IShellFolder2> folder;
  if (FAILED(view->GetFolder(IID_PPV_ARGS(&folder)))) return std::nullopt;
  // A column without a property says so and is passed over; past the last, the folder
  // says the argument is wrong.
  constexpr UINT kMostColumns = 64;
  for (UINT column = 0; column < kMostColumns; ++column) {
    SHCOLUMNID id{};
    const HRESULT mapped = folder->MapColumnToSCID(column, &id);
    if (mapped == E_INVALIDARG) break;
    if (SUCCEEDED(mapped) && IsEqualGUID(id.fmtid, PKEY_DateModified.fmtid) &&
        id.pid == PKEY_DateModified.pid)
      return static_cast<int>(column);
  }
  return std::nullopt;
}

// What the view's list view tells its parent when the user clicks a column's header.
void ClickColumnHeader(HWND viewWindow, HWND list, int column) {
  NMLISTVIEW click{};
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageW(viewWindow, WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}

// Whether no file the view lists comes before one changed later; nothing when the view
// cannot say where its files are. Folders are passed over: views list them first.
std::optional<bool> ListedNewestFirst(IFolderView2* view) {
  ComPtr<IPersistFolder2> folder;
  PIDLIST_ABSOLUTE folderId = nullptr;
  if (FAILED(view->GetFolder(IID_PPV_ARGS(&folder))) || FAILED(folder->GetCurFolder(&folderId)))
    return std::nullopt;
  int count = 0;
  if (FAILED(view->ItemCount(SVGIO_ALLVIEW, &count))) count = 0;
  std::optional<ULONGLONG> later;
  bool newestFirst = true;
  for (int i = 0; i < count && newestFirst; ++i) {
    PITEMID_CHILD child = nullptr;
    if (FAILED(view->Item(i, &child))) continue;
    PIDLIST_ABSOLUTE item = ILCombine(folderId, child);
    ILFree(child);
    PWSTR path = nullptr;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const bool found = item && SUCCEEDED(SHGetNameFromIDList(item, SIGDN_FILESYSPATH, &path)) &&
                       GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    CoTaskMemFree(path);
    ILFree(item);
    if (!found || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const ULONGLONG written =
        (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    if (later && written > *later) newestFirst = false;
    later = written;
  }
  ILFree(folderId);
  return newestFirst;
}

}  // namespace

bool ListNewestFirst(IFileDialog* dialog) {
  const ComPtr<IFolderView2> view = ViewOf(dialog);
  if (!view) return false;
  const SORTCOLUMN newest{PKEY_DateModified, SORT_DESCENDING};
  if (SUCCEEDED(view->SetSortColumns(&newest, 1))) return true;

  const std::optional<int> column = DateColumn(view.Get());
  ComPtr<IShellView> shellView;
  HWND viewWindow = nullptr;
  if (!column || FAILED(view.As(&shellView)) || FAILED(shellView->GetWindow(&viewWindow)))
    return false;
  HWND list = FindWindowExW(viewWindow, nullptr, WC_LISTVIEWW, nullptr);
  if (!list) return false;
  // A first click may sort either way; a second one turns the order round.
  for (int clicks = 0; clicks < 2; ++clicks) {
    ClickColumnHeader(viewWindow, list, *column);
    const std::optional<bool> ordered = ListedNewestFirst(view.Get());
    if (!ordered) return false;
    if (*ordered) return true;
  }
  return false;
}

}  // namespace zal
