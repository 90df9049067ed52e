#include "framework/win32/help_viewer.h"

#include "framework/win32/windows_h.h"
#include <shlwapi.h>

#include <cwchar>
#include <filesystem>

#include "framework/backend.h"
#include "framework/help.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

bool MustEncode(wchar_t c) { return c < 0x20 || c == 0x7F || std::wcschr(L" \"#%?", c); }

// The open command of .html files, environment variables expanded; empty when there is none.
std::wstring HtmlOpenCommand() {
  // A buffer that holds any command, as Wine does not answer a query for the size as
  // Windows does.
  DWORD size = 4096;
  std::wstring command(size, L'\0');
  if (FAILED(AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, L".html", L"open",
                               command.data(), &size)))
    return {};
  command.resize(wcslen(command.c_str()));
  const DWORD expanded = ExpandEnvironmentStringsW(command.c_str(), nullptr, 0);
  if (expanded == 0) return command;
  std::wstring result(expanded, L'\0');
  ExpandEnvironmentStringsW(command.c_str(), result.data(), expanded);
  result.resize(wcslen(result.c_str()));
  return result;
}

bool Run(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool ShellOpenFile(const std::wstring& path) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

std::wstring FileUrl(const std::wstring& path) {
  // \\server\share\file gives file://server/share/file; C:\dir\file gives file:///C:/dir/file.
  const bool unc = path.rfind(L"\\\\", 0) == 0;
  std::wstring url = unc ? L"file:" : L"file:///";
  for (const wchar_t c : path) {
    if (c == L'\\') {
      url += L'/';
    } else if (MustEncode(c)) {
      wchar_t hex[4];
      std::swprintf(hex, 4, L"%%%02X", static_cast<unsigned>(c));
      url += hex;
    } else {
      url += c;
    }
  }
  return url;
}

std::wstring OpenCommandLine(const std::wstring& command, const std::wstring& url) {
  std::wstring line;
  bool placed = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const wchar_t next = i + 1 < command.size() ? command[i + 1] : L'\0';
    if (command[i] == L'%' && (next == L'1' || next == L'L' || next == L'l')) {
      line += url;
      placed = true;
      ++i;
    } else if (command[i] == L'%' && next == L'*') {
      ++i;
    } else {
      line += command[i];
    }
  }
  if (!placed) line += L" \"" + url + L"\"";
  return line;
}

bool WinHelp(const std::string& helpFile, unsigned long dwContext) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(helpFile), ec)) return false;
  const std::wstring path = WidenUtf8(helpFile);
  const std::wstring url = FileUrl(path) + L"#" + std::to_wstring(dwContext);
  if (const std::wstring command = HtmlOpenCommand();
      !command.empty() && Run(OpenCommandLine(command, url)))
    return true;
  // No program for .html that takes a URL: the shell opens the manual at its start.
  return ShellOpenFile(path);
}

// The browser is a program of its own: nothing of it closes with the main window.
void QuitHelp() {}

}  // namespace zal
