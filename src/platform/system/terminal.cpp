/*
 * Answers terminal questions per platform: on Windows through the console handle behind a C
 * stream, elsewhere through isatty and the TIOCGWINSZ ioctl. PrepareTerminal switches a Windows
 * console to UTF-8 output and virtual-terminal processing and reports whether that mode holds.
 */
#include "platform/system/terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace zal {

#ifdef _WIN32

namespace {
HANDLE ConsoleOf(std::FILE* stream) {
  // For a stream not on a console this handle makes the console calls below fail.
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}
}  // namespace

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(ConsoleOf(stream), &mode) != 0;
}

int TerminalColumns(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(ConsoleOf(stream), &info)) {
    // The visible window's width, not the buffer's: Left 0 and Right 119 give 120.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return columns;
  }
  return 80;
}

bool PrepareTerminal(std::FILE* stream) {
  ::SetConsoleOutputCP(CP_UTF8);
  const HANDLE console = ConsoleOf(stream);
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return false;
  // Already on: no second SetConsoleMode call.
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  // Windows 10 and later take the sequences once asked to; older consoles refuse.
  return ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

#else

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

int TerminalColumns(std::FILE* stream) {
  winsize ws{};
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

bool PrepareTerminal(std::FILE*) { return true; }

#endif

}  // namespace zal
