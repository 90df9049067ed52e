/*
 * Counts the exchanges seen while installed as the link's observer, keeping the port and error of
 * the last failed open and every setting refused, then passes each record on to the observer it
 * replaced.
 */
#include "link/open_failures.h"

namespace zal {

OpenFailureCollector::OpenFailureCollector(LinkContext& link)
    : link_(link), previous_(link.observer) {
  link_.observer = this;
}

OpenFailureCollector::~OpenFailureCollector() { link_.observer = previous_; }

void OpenFailureCollector::OnExchange(const ExchangeRecord& record) {
  ++exchanges_;
  if (record.outcome == ExchangeOutcome::OpenFailed) {
    ++failedOpens_;
    port_ = record.port;
    lastError_ = record.openError;
  }
  if (record.outcome == ExchangeOutcome::LineSettingsRefused) {
    ++refusals_;
    refusingPort_ = record.port;
    // The flags only ever turn on: a line refusal in one exchange and a time-out refusal in
    // another leave both set.
    refused_.line = refused_.line || record.refused.line;
    refused_.timeouts = refused_.timeouts || record.refused.timeouts;
  }
  if (previous_) previous_->OnExchange(record);
}

}  // namespace zal
