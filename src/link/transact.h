// The serial transaction: one request frame out, one response frame back, on the port
// object that the link's factory makes for the exchange (a port of its own, or one lent from
// a port that a front end holds for a whole session).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "link/cancellation.h"
#include "platform/system/message_sink.h"
#include "platform/serial/serial_port.h"

namespace zal {

/// How an exchange ended, for observers; Transact itself only returns true or false.
enum class ExchangeOutcome {
  Success,
  OpenFailed,           ///< nothing was sent
  LineSettingsRefused,  ///< the request went out, nothing was read
  ReadError,            ///< a part of the response did not arrive in time
  ChecksumError,        ///< every byte arrived, the checksum did not match
  Halted,               ///< nothing was sent: the link's halt had been asked for
};

/// What a port refused when it was set up for an exchange (LineSettingsRefused only).
struct RefusedSettings {
  bool line = false;      ///< 9600 bit/s, 8N1, raw, no flow control
  bool timeouts = false;  ///< the read and write time-outs
};

/// One finished exchange, as an observer sees it.
struct ExchangeRecord {
  int port;
  std::uint16_t command;
  std::span<const std::uint8_t> request;   ///< the request frame as built
  std::span<const std::uint8_t> response;  ///< the response bytes in the order they arrived
  ExchangeOutcome outcome;
  OpenError openError;        ///< why the port did not open (OpenFailed only)
  ReadEnd lastReadEnd;        ///< how the last short read ended (ReadError only)
  RefusedSettings refused{};  ///< what the port refused (LineSettingsRefused only)
  /// The words shown to the user for this exchange ("Read Error", "Checksum Error", or
  /// kNoPortFactoryMessage); empty when nothing was shown.
  std::string_view message{};
  /// How many payload bytes the answer carried (0 to 8, possibly fewer or more than the
  /// request's); Success only.
  std::optional<std::uint8_t> answerLength{};
};

class IExchangeObserver {
 public:
  virtual ~IExchangeObserver() = default;
  /// Called once per exchange, after any message has been shown, before Transact returns.
  virtual void OnExchange(const ExchangeRecord& record) = 0;
};

/// What a transaction runs on.
struct LinkContext {
  /// Makes the port object of one exchange. The core has no port of its own: every front
  /// end installs one (the program's is the system's serial port, resolved through its profile's
  /// [Ports] section). Empty: every exchange fails at once, before anything is sent, with
  /// kNoPortFactoryMessage shown and the outcome OpenFailed (failure Other, no device).
  std::function<std::unique_ptr<ISerialPort>()> makePort;
  /// Told by the parameter set that a session begins (true, before its first exchange) or
  /// has ended (false, after its last), so that a front end may keep one port open and
  /// locked for the whole session (HoldPortForSessions). Empty: nothing is kept, and every
  /// exchange opens and closes a port of its own.
  std::function<void(bool)> sessionScope;
  /// Where "Read Error" and "Checksum Error" go. Null: standard error.
  IMessageSink* messages = nullptr;
  IExchangeObserver* observer = nullptr;
  PortTimeouts timeouts;
  /// Asked by Transact before every exchange, a session's begin and end included: once it
  /// is requested nothing more goes to the line, and each exchange ends at once, Halted,
  /// showing nothing. A front end asks it when the line is gone (the port did not open, the
  /// device fell silent); a transfer session ends its read or write at it as at its own
  /// stop. The run's cancellation is no part of the link: it is the session's stop, which
  /// still lets the session's end go out. Null: never.
  const Cancellation* halt = nullptr;
};

/// What one caller asks of one exchange beyond its result.
struct ExchangeHooks {
  /// Called once the whole request has been written with the port set up, before the answer
  /// is read: work that takes the time the request and the answer spend on the line instead
  /// of adding to it (the program's progress bar showing the exchange before). Not called
  /// when the exchange ends before that.
  std::function<void()> whileAnswerComes;
  /// Told of this exchange, after the link's observer: the caller's own look at its record
  /// (the answer's length among it).
  IExchangeObserver* watcher = nullptr;
};

/// What an exchange on a link with no port factory shows.
inline constexpr const char* kNoPortFactoryMessage =
    "No serial port can be opened: this program has no serial port support installed. "
    "This is a fault of the program; please report it.";

/// One exchange on `link` of command `wCommand` with the first `byLength` bytes of `pBuffer` as the
/// request's payload, on the port with index `nPort` ("COM<nPort+1>"). `pBuffer` holds at
/// least 8 bytes and at least `byLength`. True only when the line settings were applied,
/// the whole response arrived and its checksum matched; the buffer then holds the
/// response's payload at its start and zeros after it up to `byLength`. Failures of the
/// exchange are shown to the user here; one that cannot open the port shows nothing (but
/// a link with no port factory at all shows kNoPortFactoryMessage). How much the answer
/// carried is told only to observers, in the record.
bool Transact(const LinkContext& link, int nPort, std::uint16_t wCommand, std::uint8_t byLength,
              std::uint8_t* pBuffer, const ExchangeHooks& hooks = {});

}  // namespace zal
