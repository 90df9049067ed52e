#include "framework/win32/help_shell.h"

#include "framework/win32/windows_h.h"

#include <filesystem>

#include "framework/help.h"
#include "framework/win32/utf16.h"

namespace zal {
namespace {

ShellOpen& Opener() {
  static ShellOpen open;
  return open;
}

bool ShellExecuteOpen(const std::wstring& url) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

void SetShellOpen(ShellOpen open) { Opener() = std::move(open); }

bool WinHelp(const std::string& helpFile, unsigned long dwContext) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(helpFile), ec)) return false;
  // file:///C:/path/ZalConfig.html#131174, the topic as the anchor.
  std::wstring url = L"file:///" + Widen(helpFile) + L"#" + std::to_wstring(dwContext);
  for (wchar_t& c : url)
    if (c == L'\\') c = L'/';
  return Opener() ? Opener()(url) : ShellExecuteOpen(url);
}

// The browser is a program of its own: nothing of it closes with the main window.
void QuitHelp() {}

}  // namespace zal
