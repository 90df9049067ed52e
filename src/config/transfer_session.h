// The one way the parameter set meets the device: a session's begin (with the firmware
// query), the read or the write of a choice of parameters, and its end, each exchange one
// serial transaction on the set's link and port. The program's Session, ReadAll and
// WriteAll, and every zalctl command that talks to a device, run through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "config/device_parameters.h"
#include "config/progress_sink.h"
#include "link/cancellation.h"
#include "link/transact.h"

namespace zal {

/// Every parameter, in transfer order.
inline constexpr ParameterChoice kAllParameters{(1ULL << kParameterCount) - 1};

/// Which exchange of a session a record is.
enum class SessionStep { Begin, FirmwareQuery, Read, Write, End };

/// One exchange of a session, told to the session's watcher as it finishes. `exchange`
/// holds the request, the answer as it arrived, the outcome with the words shown for it,
/// and the answer's payload length; its bytes live only for the call.
struct SessionRecord {
  SessionStep step;
  /// The parameter's place in the transfer order (Read and Write only).
  std::optional<std::size_t> parameter;
  const ExchangeRecord& exchange;
};

class ISessionWatcher {
 public:
  virtual ~ISessionWatcher() = default;
  virtual void OnSessionExchange(const SessionRecord& record) = 0;
};

/// What a read or a write of the chosen parameters came to.
struct TransferResult {
  /// Every chosen parameter's exchange succeeded, and no stop came first.
  bool ok = true;
  /// The run's stop or the link's halt came before a chosen parameter: the parameters from
  /// there on were not tried.
  bool stopped = false;
  /// How many payload bytes each read's answer carried, by place in the transfer order;
  /// empty for parameters not read or whose read failed. An answer shorter than its
  /// parameter still gives a value, its missing high bytes zero.
  AnswerLengths answerLengths{};
};

class TransferSession {
 public:
  struct Settings {
    /// The parameters that Read and Write move, in transfer order.
    ParameterChoice chosen = kAllParameters;
    /// Gets the range 0..(number chosen) and one step per parameter of Read and Write.
    IProgressSink* progress = nullptr;
    /// The run's cancellation, asked before each parameter's exchange of Read and Write:
    /// once a stop is asked for, no further parameter is tried (the exchange on the line
    /// finishes). The begin and the end are the caller's to send or not. The link's halt
    /// ends Read and Write the same way, and besides refuses the begin and the end (Transact
    /// sends nothing once it is asked for).
    const Cancellation* stop = nullptr;
    /// Gets one record per exchange.
    ISessionWatcher* watcher = nullptr;
  };

  /// Exchanges go through `params`'s link on its port index; values are stored in and sent
  /// from `params`, which must outlive the session.
  explicit TransferSession(CDeviceParameters& params) : TransferSession(params, Settings{}) {}
  TransferSession(CDeviceParameters& params, Settings settings);
  TransferSession(const TransferSession&) = delete;
  TransferSession& operator=(const TransferSession&) = delete;

  /// Copies the port setting's index into the set, tells the link that a session begins,
  /// sends the begin and then the firmware query (carrying the first byte the begin left in
  /// their shared buffer) whatever the begin gave; stores the revision when both succeed.
  bool Begin();
  /// Copies the port index again, sends the end, tells the link that the session is over.
  bool End();
  /// One exchange per chosen parameter in transfer order; a failure stops nothing, a stop
  /// or the link's halt ends the transfer before its next exchange.
  TransferResult Read();
  TransferResult Write();
  /// One exchange for the parameter at `row` of the transfer order, with no progress step.
  bool ReadParameter(std::size_t row);
  bool WriteParameter(std::size_t row);

 private:
  bool Exchange(SessionStep step, std::optional<std::size_t> parameter, std::uint16_t code,
                std::uint8_t length, std::uint8_t* buffer,
                std::optional<std::uint8_t>* answerLength = nullptr);
  /// The read of `row`, keeping its answer's length in `answerLength` unless that is null.
  bool ReadRow(std::size_t row, std::optional<std::uint8_t>* answerLength);
  TransferResult Transfer(SessionStep kind);
  /// The run's stop or the link's halt: the transfer's next exchange is not begun.
  bool StopRequested() const;
  void TakePortFromSetting();
  /// A transfer's range and each of its steps are shown by the next exchange once its
  /// request has gone out, while the answer is on the line (a progress window's paint then
  /// costs the transfer nothing), and what is left when the transfer returns.
  void ShowSteps();

  CDeviceParameters& params_;
  Settings settings_;
  int unshownSteps_ = 0;
  int unshownRange_ = -1;  ///< the range of a transfer begun, until it is shown
};

}  // namespace zal
