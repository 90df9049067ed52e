// Whether the program's end of the line is set up as the device needs it. A real device
// only understands 9600 bit/s, 8 data bits, no parity, one stop bit, and bytes that pass
// unchanged; on a pseudo-terminal the settings the program made on its side can be read
// from the master, and a line set otherwise is one the device cannot hear.
#pragma once

#include <termios.h>

#include "platform/system/result.h"

namespace zal::sim {

/// Done when `line` carries 9600 8N1 raw; otherwise an error (BadInput) whose words list
/// each setting that differs, e.g. "38400 bit/s, ECHO".
Result<void> CheckLineSettings(const termios& line);

}  // namespace zal::sim
