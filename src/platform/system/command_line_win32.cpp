/*
 * Returns the arguments after the program name, converted to UTF-8 from the wide command line. The
 * narrow argv is used only if CommandLineToArgvW fails.
 */
#include "platform/system/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/system/text_win32.h"

namespace zal {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int n = 0;
  if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i) args.push_back(NarrowToUtf8(wide[i]));
    ::LocalFree(wide);
    return args;
  }
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace zal
