// The items of a list view in another process, as it shows them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui_driver {

/// The first list view among the descendants of `window`; null when it has none.
HWND FindListView(HWND window);

/// The text of each item of `list` (its first column), in the order the list shows them.
/// The list belongs to another process: its messages are given a buffer there.
std::vector<std::wstring> ListViewItems(HWND list);

}  // namespace ui_driver
