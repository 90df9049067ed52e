// The help viewer on Windows: the HTML manual in the system's browser, through the shell.
#pragma once

#include <functional>
#include <string>

namespace zal {

/// What opens a URL: the shell (ShellExecuteW) unless a test has put its own in; true when
/// it could.
using ShellOpen = std::function<bool(const std::wstring& url)>;
void SetShellOpen(ShellOpen open);

}  // namespace zal
