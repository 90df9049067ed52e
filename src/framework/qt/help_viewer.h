// The Qt backend's help viewer: a window of the program showing the HTML manual.
#pragma once

class QTextBrowser;

namespace zal {

/// The manual's view in the help window, when one is open (its `window()` is the help
/// window).
QTextBrowser* AfxGetHelpWindow();

}  // namespace zal
