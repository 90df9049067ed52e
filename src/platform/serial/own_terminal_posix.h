// The terminal a program runs in is never its serial port: frames sent there would land
// on the user's screen, and the line settings would leave it at 9600 bit/s with echo off.
#pragma once

#include <sys/types.h>

namespace zal {

/// True when the character device `device` (a stat's st_rdev) is /dev/tty or the terminal
/// of this process's standard input, output or error: asked before the device is opened.
bool IsOwnTerminal(dev_t device);

/// True when the open file `fd` is this process's controlling terminal. Asked of the file
/// just opened (O_NOCTTY, nothing read, written or set yet): the system says which session
/// a terminal controls only through an open file of it.
bool IsControllingTerminal(int fd);

}  // namespace zal
