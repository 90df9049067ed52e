/*
 * Returns the arguments after the program name as UTF-8. On Windows they are parsed from the wide
 * command line, and argv is used only when that parse fails.
 */
#include "platform/system/command_line.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/system/text_win32.h"
#endif

namespace zal {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#ifdef _WIN32
  int n = 0;
  if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i) args.push_back(NarrowToUtf8(wide[i]));
    ::LocalFree(wide);
    return args;
  }
#endif
  // When argc is 0 the range is empty, so nothing is returned.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace zal
