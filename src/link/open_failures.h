// The exchanges of one transfer that could not open their port, collected so that the
// program can say so once when the transfer has ended, instead of never or fifteen times.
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

 private:
  LinkContext& link_;
  IExchangeObserver* previous_;
  int exchanges_ = 0;
  int failedOpens_ = 0;
  int port_ = 0;
  std::optional<OpenError> lastError_;
};

}  // namespace zal
