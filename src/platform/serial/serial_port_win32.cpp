#include "platform/serial/serial_port_win32.h"

#include <chrono>
#include <cstring>

#include "platform/serial/comm_errors.h"
#include "platform/serial/system_serial_port.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

static_assert(sizeof(DCB) == 28, "the device link's DCB is 28 bytes long");

using Clock = std::chrono::steady_clock;

HANDLE AsHandle(void* h) { return static_cast<HANDLE>(h); }

// Errors of a read on a port whose device went away (USB adapter unplugged).
bool IsDisconnect(DWORD error) {
  return error == ERROR_DEVICE_REMOVED || error == ERROR_BAD_COMMAND ||
         error == ERROR_ACCESS_DENIED || error == ERROR_OPERATION_ABORTED ||
         error == ERROR_INVALID_HANDLE || error == ERROR_GEN_FAILURE;
}

}  // namespace

DCB ToDcb(const CommState& s) {
  DCB dcb;
  std::memset(&dcb, 0, sizeof dcb);
  dcb.DCBlength = s.DCBlength;
  dcb.BaudRate = s.BaudRate;
  dcb.fBinary = s.fBinary;
  dcb.fParity = s.fParity;
  dcb.fOutxCtsFlow = s.fOutxCtsFlow;
  dcb.fOutxDsrFlow = s.fOutxDsrFlow;
  dcb.fDtrControl = s.fDtrControl;
  dcb.fDsrSensitivity = s.fDsrSensitivity;
  dcb.fTXContinueOnXoff = s.fTXContinueOnXoff;
  dcb.fOutX = s.fOutX;
  dcb.fInX = s.fInX;
  dcb.fErrorChar = s.fErrorChar;
  dcb.fNull = s.fNull;
  dcb.fRtsControl = s.fRtsControl;
  dcb.fAbortOnError = s.fAbortOnError;
  dcb.XonLim = s.XonLim;
  dcb.XoffLim = s.XoffLim;
  dcb.ByteSize = s.ByteSize;
  dcb.Parity = s.Parity;
  dcb.StopBits = s.StopBits;
  dcb.XonChar = s.XonChar;
  dcb.XoffChar = s.XoffChar;
  dcb.ErrorChar = s.ErrorChar;
  dcb.EofChar = s.EofChar;
  dcb.EvtChar = s.EvtChar;
  return dcb;
}

COMMTIMEOUTS ToCommTimeouts(const CommTimeouts& t) {
  COMMTIMEOUTS c{};
  c.ReadIntervalTimeout = t.ReadIntervalTimeout;
  c.ReadTotalTimeoutMultiplier = t.ReadTotalTimeoutMultiplier;
  c.ReadTotalTimeoutConstant = t.ReadTotalTimeoutConstant;
  c.WriteTotalTimeoutMultiplier = t.WriteTotalTimeoutMultiplier;
  c.WriteTotalTimeoutConstant = t.WriteTotalTimeoutConstant;
  return c;
}

std::unique_ptr<ISerialPort> MakeSystemSerialPort(PortDeviceResolver resolver) {
  return std::make_unique<Win32SerialPort>(std::move(resolver));
}

Win32SerialPort::Win32SerialPort(PortDeviceResolver resolver) : resolver_(std::move(resolver)) {}

Win32SerialPort::~Win32SerialPort() {
  if (handle_) Close(true);
}

bool Win32SerialPort::Fail(OpenFailure failure, const std::string& device, unsigned long error) {
  openError_ = {failure, device, static_cast<int>(error)};
  return false;
}

bool Win32SerialPort::Open(const std::string& name) {
  const std::optional<std::string> device = resolver_ ? resolver_(name) : std::nullopt;
  if (!device) return Fail(OpenFailure::NoSuchDevice, "", 0);
  return OpenDevice(*device);
}

bool Win32SerialPort::OpenDevice(const std::string& path) {
  if (handle_) Close(true);
  openError_ = {};
  // Exclusive (share mode 0), existing device only, synchronous I/O (no FILE_FLAG_OVERLAPPED).
  const HANDLE h = ::CreateFileW(WidenUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return Fail(OpenFailureOfWin32Error(error), path, error);
  }
  // Nothing that is not a serial port is ever written to: a file, a pipe or NUL has no
  // communications state.
  DCB current;
  std::memset(&current, 0, sizeof current);
  current.DCBlength = sizeof current;
  if (::GetFileType(h) != FILE_TYPE_CHAR || !::GetCommState(h, &current)) {
    ::CloseHandle(h);
    return Fail(OpenFailure::NotATerminal, path, 0);
  }
  ::PurgeComm(h, PURGE_RXCLEAR);  // bytes left over from earlier traffic
  handle_ = h;
  return true;
}

bool Win32SerialPort::ApplyLineSettings() {
  if (!handle_) return false;
  DCB dcb = ToDcb(ZalCommState());
  return ::SetCommState(AsHandle(handle_), &dcb) != 0;
}

bool Win32SerialPort::ApplyTimeouts(const PortTimeouts& timeouts) {
  if (!handle_) return false;
  timeouts_ = timeouts;
  COMMTIMEOUTS t = ToCommTimeouts(ZalCommTimeouts(timeouts));
  return ::SetCommTimeouts(AsHandle(handle_), &t) != 0;
}

std::size_t Win32SerialPort::Write(const std::uint8_t* data, std::size_t size) {
  if (!handle_) return 0;
  // A write that times out reports what went out before it did.
  DWORD written = 0;
  ::WriteFile(AsHandle(handle_), data, static_cast<DWORD>(size), &written, nullptr);
  return written;
}

ReadResult Win32SerialPort::Read(std::uint8_t* data, std::size_t size) {
  ReadResult result;
  if (!handle_) {
    result.end = ReadEnd::Failed;
    return result;
  }
  const auto start = Clock::now();
  DWORD got = 0;
  if (!::ReadFile(AsHandle(handle_), data, static_cast<DWORD>(size), &got, nullptr)) {
    result.count = got;
    result.end = IsDisconnect(::GetLastError()) ? ReadEnd::Disconnected : ReadEnd::Failed;
    return result;
  }
  result.count = got;
  if (got == size) return result;
  // The driver ended the read on a time-out; which one, the time it took tells: the total
  // time-out is only reached at its full length, a gap after a byte usually ends it sooner.
  const auto total = timeouts_.readConstant + timeouts_.readPerByte * static_cast<long long>(size);
  result.end =
      (got > 0 && Clock::now() - start < total) ? ReadEnd::IntervalTimeout : ReadEnd::TotalTimeout;
  return result;
}

void Win32SerialPort::DiscardInput() {
  if (handle_) ::PurgeComm(AsHandle(handle_), PURGE_RXCLEAR);
}

void Win32SerialPort::Close(bool discardPendingOutput) {
  if (!handle_) return;
  // A synchronous write has returned once its bytes went out or its time-out ran: without
  // discarding there is nothing left to let drain. CloseHandle would otherwise wait for
  // output that the line cannot take.
  if (discardPendingOutput) ::PurgeComm(AsHandle(handle_), PURGE_TXABORT | PURGE_TXCLEAR);
  ::CloseHandle(AsHandle(handle_));
  handle_ = nullptr;
}

}  // namespace zal
