// The six operations a serial exchange needs of a port, behind an interface so that
// tests can script outcomes a real line cannot produce.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zal {

/// Why a port could not be opened; kept for messages that say what to do.
enum class OpenFailure {
  None,
  NoSuchDevice,      ///< the name maps to no device, or the device does not exist
  PermissionDenied,  ///< the user may not open the device
  Busy,              ///< another process holds the port
  NotATerminal,      ///< the path is a regular file, a directory or another non-terminal
  OwnTerminal,       ///< the terminal the program runs in (controlling, standard input or output)
  Other,
};

/// The reason an open failed, with what the system could tell about it.
struct OpenError {
  OpenFailure failure = OpenFailure::None;
  std::string device;  ///< the device path tried, empty when the name maps to none
  int error = 0;       ///< errno of the failing call, 0 when none applies
};

/// How a read ended.
enum class ReadEnd {
  Complete,         ///< every requested byte arrived
  TotalTimeout,     ///< the read's overall time ran out
  IntervalTimeout,  ///< too long a gap after a received byte
  Disconnected,     ///< the other side went away (hang-up, device removed)
  Failed,           ///< the read itself failed
};

struct ReadResult {
  std::size_t count = 0;
  ReadEnd end = ReadEnd::Complete;
  /// The read call succeeded: it may still have delivered fewer bytes than asked for.
  bool succeeded() const { return end != ReadEnd::Disconnected && end != ReadEnd::Failed; }
};

/// Time-outs of a port, as the device link defines them: a read of n bytes ends at the
/// latest readConstant + n * readPerByte after it began, or when more than readInterval
/// passes after a received byte; a write of n bytes gives up after
/// writeConstant + n * writePerByte.
struct PortTimeouts {
  std::chrono::milliseconds readInterval{1000};
  std::chrono::milliseconds readPerByte{50};
  std::chrono::milliseconds readConstant{1000};
  std::chrono::milliseconds writePerByte{50};
  std::chrono::milliseconds writeConstant{1000};
};

/// The line settings of every exchange, in words for messages.
inline constexpr const char* kLineSettingsWords = "9600 bit/s, 8 data bits, no parity, 1 stop bit";

class ISerialPort {
 public:
  virtual ~ISerialPort() = default;

  /// Opens the port named `name` ("COM1", ...) for exclusive use.
  virtual bool Open(const std::string& name) = 0;
  /// 9600 bit/s, 8 data bits, no parity, one stop bit, raw, no flow control, DTR and RTS off.
  virtual bool ApplyLineSettings() = 0;
  virtual bool ApplyTimeouts(const PortTimeouts& timeouts) = 0;
  /// Writes the bytes within the write time-out; returns how many went out.
  virtual std::size_t Write(const std::uint8_t* data, std::size_t size) = 0;
  /// Reads up to `size` bytes within the read time-outs.
  virtual ReadResult Read(std::uint8_t* data, std::size_t size) = 0;
  /// Releases the port. With `discardPendingOutput` (after a failed exchange) output not yet
  /// sent is discarded first; without, what was written is first let go out on the line,
  /// within the write time-out, and only what is still queued after that is discarded.
  virtual void Close(bool discardPendingOutput) = 0;
  /// Discards received bytes not yet read, as opening does; for a port kept open across
  /// exchanges. A port that keeps no input between opens has nothing to do.
  virtual void DiscardInput() {}

  /// Why the last Open failed.
  virtual OpenError LastOpenError() const = 0;
};

}  // namespace zal
