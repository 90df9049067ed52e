/*
 * Every exchange runs through Exchange, which takes the set's link or kNoLink, wraps the session's
 * watcher in an ExchangeTeller and calls Transact on the set's port index. Begin and End bracket
 * the link's session scope, and each first copies in the port setting's index. Read and Write
 * share Transfer, which walks the chosen rows in order and leaves progress in two counters for
 * ShowSteps to empty.
 */
#include "config/transfer_session.h"

#include <algorithm>

#include "config/parameter_values.h"
#include "config/port_setting.h"
#include "link/frame.h"

namespace zal {
namespace {
// The largest response payload: every exchange's buffer holds at least this much.
using PayloadBuffer = std::uint8_t[kMaxResponsePayload];
// What a set bound to no link talks through: no port factory, so nothing is sent.
const LinkContext kNoLink;

// Hands one exchange's record on to the session's watcher, with its place in the session,
// and keeps the answer's length for the caller.
struct ExchangeTeller : IExchangeObserver {
  ExchangeTeller(ISessionWatcher* w, SessionStep s, std::optional<std::size_t> p)
      : watcher(w), step(s), parameter(p) {}
  // The length is kept even without a watcher, since Exchange copies it out for reads.
  void OnExchange(const ExchangeRecord& record) override {
    answerLength = record.answerLength;
    if (watcher) watcher->OnSessionExchange({step, parameter, record});
  }
  ISessionWatcher* watcher;
  SessionStep step;
  std::optional<std::size_t> parameter;
  std::optional<std::uint8_t> answerLength;
};
}  // namespace

TransferSession::TransferSession(CDeviceParameters& params, Settings settings)
    : params_(params), settings_(settings) {}

bool TransferSession::Exchange(SessionStep step, std::optional<std::size_t> parameter,
                               std::uint16_t code, std::uint8_t length, std::uint8_t* buffer,
                               std::optional<std::uint8_t>* answerLength) {
  const LinkContext& link = params_.m_pLink ? *params_.m_pLink : kNoLink;
  ExchangeTeller teller(settings_.watcher, step, parameter);
  ExchangeHooks hooks;
  hooks.watcher = &teller;
  // Hooked only while something waits to be shown, so a transfer's first exchange shows its range
  // and each later one shows the step counted for the row before.
  if (unshownSteps_ > 0 || unshownRange_ >= 0) hooks.whileAnswerComes = [this] { ShowSteps(); };
  const bool ok = Transact(link, params_.m_nPort, code, length, buffer, hooks);
  if (answerLength) *answerLength = teller.answerLength;
  return ok;
}

void TransferSession::ShowSteps() {
  // Never null here: both counters move only in Transfer, and only when a sink is set.
  IProgressSink* progress = settings_.progress;
  // Set once per transfer; -1 then marks the range as shown.
  if (unshownRange_ >= 0) {
    progress->SetRange(0, unshownRange_);
    progress->SetPos(0);
    progress->SetStep(1);
    unshownRange_ = -1;
  }
  // Each pending step is shown once: two pending steps give two StepIt calls and leave zero.
  for (; unshownSteps_ > 0; --unshownSteps_) progress->StepIt();
}

bool TransferSession::StopRequested() const {
  const Cancellation* halt = (params_.m_pLink ? *params_.m_pLink : kNoLink).halt;
  return (settings_.stop && settings_.stop->Requested()) || (halt && halt->Requested());
}

void TransferSession::TakePortFromSetting() {
  if (params_.m_pPortSetting) params_.m_nPort = params_.m_pPortSetting->m_nPort;
}

bool TransferSession::Begin() {
  TakePortFromSetting();
  const auto& scope = (params_.m_pLink ? *params_.m_pLink : kNoLink).sessionScope;
  // Opened before the begin, so that every exchange of the session can use the one held port.
  if (scope) scope(true);
  PayloadBuffer buffer{};
  std::copy(kSessionTag.begin(), kSessionTag.end(), buffer);
  const bool begun =
      Exchange(SessionStep::Begin, std::nullopt, kBeginSession, kSessionTag.size(), buffer);
  // The firmware query carries the first byte the begin exchange left in the shared buffer.
  const bool queried =
      Exchange(SessionStep::FirmwareQuery, std::nullopt, kReadFirmwareRev, 1, buffer);
  // Kept only when both exchanges succeed; otherwise the previous revision stays in the set.
  if (begun && queried) params_.m_byFirmwareRev = buffer[0];
  return begun && queried;
}

bool TransferSession::End() {
  TakePortFromSetting();
  PayloadBuffer buffer{};
  std::copy(kSessionTag.begin(), kSessionTag.end(), buffer);
  const bool ended =
      Exchange(SessionStep::End, std::nullopt, kEndSession, kSessionTag.size(), buffer);
  // Told even after a failed end, so the link always hears that the session is over.
  const auto& scope = (params_.m_pLink ? *params_.m_pLink : kNoLink).sessionScope;
  if (scope) scope(false);
  return ended;
}

bool TransferSession::ReadParameter(std::size_t row) { return ReadRow(row, nullptr); }

bool TransferSession::ReadRow(std::size_t row, std::optional<std::uint8_t>* answerLength) {
  const ParameterInfo& p = Parameters().at(row);
  PayloadBuffer buffer{};
  const bool ok = Exchange(SessionStep::Read, row, p.readCode, static_cast<std::uint8_t>(p.width),
                           buffer, answerLength);
  // A failed read leaves the member as it was.
  if (ok) p.set(params_, GetValue(buffer, p.width));
  return ok;
}

bool TransferSession::WriteParameter(std::size_t row) {
  const ParameterInfo& p = Parameters().at(row);
  PayloadBuffer buffer{};
  PutValue(buffer, p.get(params_), p.width);
  return Exchange(SessionStep::Write, row, p.writeCode(), static_cast<std::uint8_t>(p.width),
                  buffer);
}

TransferResult TransferSession::Transfer(SessionStep kind) {
  // For example, five chosen rows give the range 0 to 5, shown by the first exchange or at the
  // end.
  if (settings_.progress) unshownRange_ = static_cast<int>(settings_.chosen.count());
  TransferResult result;
  for (std::size_t row = 0; row < kParameterCount; ++row) {
    if (!settings_.chosen[row]) continue;
    // Asked only before chosen rows, so a stop after the last chosen one changes nothing.
    if (StopRequested()) {
      result.ok = false;
      result.stopped = true;
      break;
    }
    const bool ok =
        kind == SessionStep::Read ? ReadRow(row, &result.answerLengths[row]) : WriteParameter(row);
    result.ok = ok && result.ok;  // every parameter is tried, whatever became of the others
    // Counted after the exchange, so this row's step shows during the next row's answer or after
    // the loop.
    if (settings_.progress) ++unshownSteps_;
  }
  // Flushes the last step, or the whole range when a stop came before the first row.
  if (settings_.progress) ShowSteps();
  return result;
}

TransferResult TransferSession::Read() { return Transfer(SessionStep::Read); }

TransferResult TransferSession::Write() { return Transfer(SessionStep::Write); }

}  // namespace zal
