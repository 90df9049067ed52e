// The exchanges of one transfer that could not open their port, or whose port opened but
// refused its settings, collected so that the program can say so once when the transfer
// has ended, instead of never or fifteen times.
#pragma once

#include <optional>

#include "link/transact.h"

namespace zal {

/// Observes a link context while it lives and gives the previous observer every exchange
/// too; puts the previous observer back when it goes.
class OpenFailureCollector : public IExchangeObserver {
 public:
  explicit OpenFailureCollector(LinkContext& link);
  ~OpenFailureCollector() override;
  OpenFailureCollector(const OpenFailureCollector&) = delete;
  OpenFailureCollector& operator=(const OpenFailureCollector&) = delete;

  void OnExchange(const ExchangeRecord& record) override;

  int exchanges() const { return exchanges_; }
  int failedOpens() const { return failedOpens_; }
  /// The port and the reason of the last exchange whose port did not open.
  int port() const { return port_; }
  const std::optional<OpenError>& lastError() const { return lastError_; }

  /// Exchanges whose port opened but refused its line settings or time-outs.
  int refusals() const { return refusals_; }
  /// The port of the last of them, and everything the port refused in any of them.
  int refusingPort() const { return refusingPort_; }
  const RefusedSettings& refused() const { return refused_; }

 private:
  LinkContext& link_;
  IExchangeObserver* previous_;
  int exchanges_ = 0;
  int failedOpens_ = 0;
  int port_ = 0;
  std::optional<OpenError> lastError_;
  int refusals_ = 0;
  int refusingPort_ = 0;
  RefusedSettings refused_;
};

}  // namespace zal
