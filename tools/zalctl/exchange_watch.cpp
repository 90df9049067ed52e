#include "exchange_watch.h"

#include <mutex>

#include "config/command_table.h"
#include "frame_description.h"
#include "link/answer_order.h"
#include "link/frame.h"
#include "open_diagnosis.h"
#include "trace.h"

namespace zalctl {

void ExchangeWatch::BeginTransfer() {
  readOk_.fill(false);
  outOfStep_ = false;
  echo_.Reset();
}

bool ExchangeWatch::LineEchoes() {
  if (!echo_.OnlyEchoes()) return false;
  // Nothing a line like this sends back is a value: a read gives zeros, a write seems taken.
  StopLine("the line echoes what it sends (a loopback or a modem): no ZAL device answers");
  return true;
}

void ExchangeWatch::StopLine(const std::string& problem) {
  report_.problem = RunFailed(problem);
  lineGone_.Request(1);
}

void ExchangeWatch::Error(const std::string& message) {
  report_.errors.push_back(message);
  if (job_.options.command != Command::Probe) console_.Line("zalctl: " + message);
}

zal::Error ExchangeWatch::SessionProblem() const {
  const char* which = beginFailed_ && endFailed_ ? "the begin and the end of a session"
                      : beginFailed_             ? "the begin of a session"
                      : endFailed_               ? "the end of a session"
                                                 : nullptr;
  if (!which) return RunFailed("an exchange failed");
  return RunFailed(std::string("the device did not answer ") + which +
                   " as it should; the rest succeeded");
}

void ExchangeWatch::OnExchange(const zal::ExchangeRecord& r) {
  // The run stopped the line before it: nothing went out, and the run knows why.
  if (r.outcome == zal::ExchangeOutcome::Halted) return;
  const std::string label = report_.port.Label();
  const auto now = std::chrono::system_clock::now();
  if (r.outcome == zal::ExchangeOutcome::OpenFailed) sentAt_ = now;
  if (job_.options.trace) console_.Line(TraceLines(report_.port.name, r, sentAt_, now));

  if (r.command == zal::kBeginSession) beginResponse_.assign(r.response.begin(), r.response.end());
  if (r.outcome != zal::ExchangeOutcome::Success && r.outcome != zal::ExchangeOutcome::OpenFailed) {
    beginFailed_ = beginFailed_ || r.command == zal::kBeginSession;
    endFailed_ = endFailed_ || r.command == zal::kEndSession;
  }
  if (r.outcome != zal::ExchangeOutcome::OpenFailed) echo_.Add(r.request, r.response);
  bool ok = r.outcome == zal::ExchangeOutcome::Success;
  // An answer to the request before is that request's, come late; every answer after it
  // may then be one behind.
  const std::optional<std::uint16_t> previous = lastRequest_;
  if (r.outcome != zal::ExchangeOutcome::OpenFailed) lastRequest_ = r.command;
  if (ok && zal::AnswersPreviousRequest(r.command, previous, zal::FrameView(r.response))) {
    ok = false;
    outOfStep_ = true;
    if (!outOfStepTold_)
      Error(label + ": the answer to command " + CommandLabel(r.command) + " is the one to " +
            CommandLabel(*previous) +
            ", the command before it: the device answers too late, "
            "and the answers after it cannot be trusted");
    outOfStepTold_ = true;
  }
  if (const zal::ParameterInfo* p = zal::FindParameterByCode(r.command)) {
    if (r.command == p->readCode)
      readOk_[IndexOf(*p)] = ok;
    else
      report_.writes[IndexOf(*p)] = ok ? WriteState::Confirmed
                                    : r.outcome == zal::ExchangeOutcome::OpenFailed
                                        ? WriteState::NotSent
                                        : WriteState::Unconfirmed;
  }
  // One answer lost can be the line's; two exchanges in a row unanswered mean the device is
  // gone or no longer in step with the frames (a request byte lost), and every further
  // exchange would only wait out its time-out, or a write land on a device come back.
  if (r.outcome != zal::ExchangeOutcome::OpenFailed) {
    const bool silent = r.outcome == zal::ExchangeOutcome::ReadError && r.response.empty();
    silentExchanges_ = silent ? silentExchanges_ + 1 : 0;
    if (silentExchanges_ == kSilentExchangesToStop) StopLine("the device stopped answering");
  }
  const std::string core(r.message);

  switch (r.outcome) {
    case zal::ExchangeOutcome::Success:
    case zal::ExchangeOutcome::Halted: return;
    case zal::ExchangeOutcome::OpenFailed: {
      lineGone_.Request(1);
      report_.opened = false;
      std::string explanation;
      {
        // The user and group look-ups and strerror keep their answers in static storage.
        static std::mutex lookups;
        std::lock_guard lock(lookups);
        explanation =
            ExplainOpenError(report_.port, r.openError, GatherFacts(r.openError, job_.profilePath));
      }
      // The first line, without the port's name in front: the reports name the port.
      report_.problem =
          RunFailed(explanation.substr(0, explanation.find('\n')).substr(label.size() + 2));
      Error(explanation);
      return;
    }
    case zal::ExchangeOutcome::ReadError:
      if (r.command == zal::kBeginSession && r.response.empty()) {
        // Nothing at all on the line: the other 14 exchanges would only wait out their
        // time-outs too.
        report_.answered = false;
        StopLine("no device answers");
        Error("no device answers on " + label);
        return;
      }
      Error(label + ": " + (core.empty() ? "Read Error" : core) + " on command " +
            CommandLabel(r.command) + ": " +
            OutcomeWords(r).substr(std::string("Read Error: ").size()));
      return;
    case zal::ExchangeOutcome::ChecksumError:
      Error(label + ": " + (core.empty() ? "Checksum Error" : core) + " on command " +
            CommandLabel(r.command) + ": the answer was " + HexBytes(r.response) +
            ChecksumDetail(r.response));
      return;
    case zal::ExchangeOutcome::LineSettingsRefused:
      Error(label + ": the port refused the line settings (" + zal::kLineSettingsWords +
            ") on command " + CommandLabel(r.command));
      return;
  }
}

}  // namespace zalctl
