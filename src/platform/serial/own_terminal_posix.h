// The terminal a program runs in is never its serial port: frames sent there would land
// on the user's screen, and the line settings would leave it at 9600 bit/s with echo off.
#pragma once

#include <sys/types.h>

namespace zal {

/// True when the character device `device` (a stat's st_rdev) is the terminal this process
/// runs in: /dev/tty, the process's controlling terminal, or the terminal of its standard
/// input, output or error.
bool IsOwnTerminal(dev_t device);

}  // namespace zal
