// The line settings and time-outs of the device link as the Win32 serial driver takes
// them (a DCB and a COMMTIMEOUTS), built as plain values so that they can be checked
// field by field on any system. serial_port_win32.cpp copies them into the real structures.
#pragma once

#include <cstdint>

#include "platform/serial/serial_port.h"

namespace zal {

/// Every field of a DCB, in its order; the one-bit and two-bit flags as small integers.
struct CommState {
  std::uint32_t DCBlength = 0;
  std::uint32_t BaudRate = 0;
  std::uint32_t fBinary = 0;
  std::uint32_t fParity = 0;
  std::uint32_t fOutxCtsFlow = 0;
  std::uint32_t fOutxDsrFlow = 0;
  std::uint32_t fDtrControl = 0;  ///< 0: DTR_CONTROL_DISABLE
  std::uint32_t fDsrSensitivity = 0;
  std::uint32_t fTXContinueOnXoff = 0;
  std::uint32_t fOutX = 0;
  std::uint32_t fInX = 0;
  std::uint32_t fErrorChar = 0;
  std::uint32_t fNull = 0;
  std::uint32_t fRtsControl = 0;  ///< 0: RTS_CONTROL_DISABLE
  std::uint32_t fAbortOnError = 0;
  std::uint16_t XonLim = 0;
  std::uint16_t XoffLim = 0;
  std::uint8_t ByteSize = 0;
  std::uint8_t Parity = 0;    ///< 0: NOPARITY
  std::uint8_t StopBits = 0;  ///< 0: ONESTOPBIT
  char XonChar = 0;
  char XoffChar = 0;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;
};

/// Every field of a COMMTIMEOUTS, in milliseconds.
struct CommTimeouts {
  std::uint32_t ReadIntervalTimeout = 0;
  std::uint32_t ReadTotalTimeoutMultiplier = 0;
  std::uint32_t ReadTotalTimeoutConstant = 0;
  std::uint32_t WriteTotalTimeoutMultiplier = 0;
  std::uint32_t WriteTotalTimeoutConstant = 0;
};

/// The device link's line: a DCB of 28 bytes, all zero but 9600 bit/s, binary mode,
/// 8 data bits, no parity and one stop bit. Every flag left at zero means no parity
/// check, no flow control of any kind, DTR and RTS off, no byte replaced or discarded.
CommState ZalCommState();

/// The port's time-outs as the driver counts them. Durations beyond what a DWORD of
/// milliseconds holds are clamped to it; negative ones count as zero.
CommTimeouts ZalCommTimeouts(const PortTimeouts& timeouts);

/// Why CreateFile failed, from its GetLastError code. The serial driver answers an open
/// of a port that is already open with "access denied", so on a port that code is Busy.
OpenFailure OpenFailureOfWin32Error(std::uint32_t error);

}  // namespace zal
