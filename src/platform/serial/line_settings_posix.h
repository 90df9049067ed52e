// The line settings of the device link as changes to a termios structure, so that each
// can be checked without a device.
#pragma once

#include <termios.h>

namespace zal {

/// Raw binary transfer at 9600 bit/s both ways, 8 data bits, no parity, one stop bit,
/// receiver on, modem control lines ignored, no flow control of any kind, no hang-up on
/// close, and reads that return what has arrived (VMIN = VTIME = 0).
void ApplyZalLineSettings(termios& t);

/// True when `actual` carries every setting that ApplyZalLineSettings makes. tcsetattr
/// reports success when only part of a change was applied, so the settings are read back
/// and compared with this.
bool HasZalLineSettings(const termios& actual);

}  // namespace zal
