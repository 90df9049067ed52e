// The terminal or console that a program's output goes to.
#pragma once

#include <cstdio>

namespace zal {

/// True when `stream` is a terminal (a Windows console), where a progress line can show.
bool IsTerminal(std::FILE* stream);

/// The width of the terminal behind `stream` in columns; 80 when it cannot be told.
int TerminalColumns(std::FILE* stream);

/// Makes text reach the terminal as written: on Windows, the console takes UTF-8 and the
/// control sequences that take back a line (\r, ESC [ K). True when those sequences work
/// on `stream`; where they do not, a line is taken back by overwriting it with blanks.
bool PrepareTerminal(std::FILE* stream);

}  // namespace zal
