// A request to stop a transfer, asked between exchanges: the exchange on the line always
// finishes, and no further request goes out once the transfer has seen it.
#pragma once

#include <atomic>

namespace zal {

/// Set from anywhere, a signal handler included (one lock-free atomic store); read by the
/// transfers that run on a link that carries it.
class Cancellation {
 public:
  /// Asks the transfers to stop; `reason` is a non-zero number for the asker's own use
  /// (a front end's signal number). The first request's reason is the one kept.
  void Request(int reason) noexcept {
    int none = 0;
    reason_.compare_exchange_strong(none, reason, std::memory_order_relaxed);
  }
  bool Requested() const noexcept { return reason_.load(std::memory_order_relaxed) != 0; }
  /// The first request's reason; 0 while none came.
  int Reason() const noexcept { return reason_.load(std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<int>::is_always_lock_free, "a signal handler stores into it");
  std::atomic<int> reason_{0};
};

}  // namespace zal
