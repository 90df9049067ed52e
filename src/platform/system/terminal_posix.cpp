/*
 * POSIX terminal queries: isatty for a terminal, the window's column count with 80 as fallback,
 * and nothing to prepare.
 */
#include "platform/system/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zal {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

int TerminalColumns(std::FILE* stream) {
  winsize ws{};
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

bool PrepareTerminal(std::FILE*) { return true; }

}  // namespace zal
