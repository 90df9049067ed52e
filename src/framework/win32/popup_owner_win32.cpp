#include "framework/win32/popup_owner.h"

#include "framework/window_registry.h"
#include "framework/wnd.h"

namespace zal {
namespace {

struct Search {
  ::HWND owner;
  ::HWND found = nullptr;
};

BOOL CALLBACK FindOwned(::HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  if (hWnd != search->owner && IsWindowVisible(hWnd) &&
      GetWindow(hWnd, GW_OWNER) == search->owner) {
    search->found = hWnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

::HWND PopupOwnerOf(::HWND main) {
  // Down the chain of owners: the window a moment ago shown above is the one to own the
  // pop-up, whether or not the system has activated it yet.
  ::HWND top = main;
  for (int depth = 0; top && depth < 16; ++depth) {
    Search search{top};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    if (!search.found) break;
    top = search.found;
  }
  return top;
}

::HWND AfxGetPopupOwner() {
  const CWnd* main = AfxGetMainWnd();
  return PopupOwnerOf(main ? static_cast<::HWND>(main->GetSafeHwnd()) : nullptr);
}

}  // namespace zal
