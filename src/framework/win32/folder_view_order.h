// The order of the files a file dialog's folder view lists.
#pragma once

#include "framework/win32/windows_h.h"

#include <shobjidl.h>

namespace zal {

/// Makes the folder view that `dialog` shows list its files newest first: through the
/// view's own sort columns (the date modified, descending), or, where the view does not
/// take sort columns (Wine's), by clicking its date column's header the way its list view
/// reports a click, checking the order that gives and clicking again when it came out
/// oldest first. Returns whether the view now lists its files newest first.
bool ListNewestFirst(IFileDialog* dialog);

}  // namespace zal
