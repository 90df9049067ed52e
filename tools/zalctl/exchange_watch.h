// What each exchange of one port's run tells, as its record arrives: the trace, the
// answers out of step, the writes the device confirmed, the reads that succeeded, and the
// failures, told as they happen and kept in the report. Where the line is gone (the port
// did not open, nothing answers, the device went silent, the line echoes) it stops the
// run, which then sends nothing more.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "console.h"
#include "job.h"
#include "link/cancellation.h"
#include "link/echo_watch.h"
#include "link/transact.h"
#include "port_report.h"

namespace zalctl {

/// The messages of the core ("Read Error"): each reaches the run in its exchange's record,
/// and is shown nowhere else.
struct InRecordsOnly : zal::IMessageSink {
  void Show(const std::string&) override {}
};

class ExchangeWatch : public zal::IExchangeObserver {
 public:
  /// All of them belong to the run and outlive the watch; `lineGone` is the halt of the
  /// run's link.
  ExchangeWatch(const Job& job, Console& console, PortReport& report, zal::Cancellation& lineGone)
      : job_(job), console_(console), report_(report), lineGone_(lineGone) {}

  void OnExchange(const zal::ExchangeRecord& record) override;

  /// A transfer begins: no read has succeeded yet, none is out of step, nothing echoed.
  void BeginTransfer();
  /// An answer of this transfer belonged to the request before its own: from there on the
  /// answers may all be one behind, and the values they carry are not the ones asked for.
  bool OutOfStep() const { return outOfStep_; }
  /// Whether each parameter's read of this transfer got its answer.
  const std::array<bool, zal::kParameterCount>& ReadOk() const { return readOk_; }
  const std::vector<std::uint8_t>& BeginResponse() const { return beginResponse_; }
  /// True, with the run stopped and the problem noted, when every exchange since the
  /// transfer began got its own request back.
  bool LineEchoes();
  /// Notes `problem` and stops the run: nothing more goes to the line.
  void StopLine(const std::string& problem);
  bool LineStopped() const { return lineGone_.Requested(); }
  /// Told on standard error (but for probe, whose report tells) and kept in the report.
  void Error(const std::string& message);
  /// What went wrong in a failed run that set no problem of its own.
  zal::Error SessionProblem() const;

  /// When the request of the exchange on the line started to go out (for --trace).
  std::chrono::system_clock::time_point& SentAt() { return sentAt_; }

 private:
  void Failed(const zal::ExchangeRecord& record);
  void OpenFailed(const zal::ExchangeRecord& record);

  const Job& job_;
  Console& console_;
  PortReport& report_;
  zal::Cancellation& lineGone_;
  std::chrono::system_clock::time_point sentAt_;
  std::vector<std::uint8_t> beginResponse_;
  std::array<bool, zal::kParameterCount> readOk_{};
  /// The code of the request that went out last, for telling an answer that belongs to it.
  std::optional<std::uint16_t> lastRequest_;
  bool outOfStep_ = false;
  bool outOfStepTold_ = false;
  /// The begin or the end of a session went wrong, which leaves the values whole.
  bool beginFailed_ = false, endFailed_ = false;
  zal::EchoWatch echo_;
  /// Exchanges in a row that got no answer at all.
  int silentExchanges_ = 0;
  static constexpr int kSilentExchangesToStop = 2;
};

}  // namespace zalctl
