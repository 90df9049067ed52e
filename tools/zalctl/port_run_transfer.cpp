// One session of a run: begin, the read or the write, end; and the read that notes the
// answers shorter than their parameter.
#include "port_run.h"

#include "config/transfer_session.h"
#include "progress_bar.h"

namespace zalctl {

bool PortRun::LineEchoes() {
  if (!echo_.OnlyEchoes()) return false;
  // Nothing a line like this sends back is a value: a read gives zeros, a write seems taken.
  stopped_ = true;
  report_.problem = "the line echoes what it sends (a loopback or a modem): no ZAL device answers";
  return true;
}

PortRun::TransferResult PortRun::Transfer(zal::CDeviceParameters& params,
                                          const zal::ParameterChoice* writes, const char* phase) {
  TransferResult t;
  readOk_.fill(false);
  answerLengths_.fill(std::nullopt);
  outOfStep_ = false;
  echo_.Reset();
  if (StopRequested()) return t;  // no session is begun once a stop was asked for
  std::optional<TerminalProgress> progress;
  if (phase && console_.ShowsProgress() && !job_.quiet) progress.emplace(console_, slot_, phase);
  // The dry run's recording reaches no device: it runs to its end.
  zal::TransferSession session(params, {.chosen = writes ? *writes : zal::kAllParameters,
                                        .progress = progress ? &*progress : nullptr,
                                        .stop = &params == &params_ ? job_.cancel : nullptr});
  t.begun = session.Begin() && !outOfStep_;
  if (stopped_) return t;
  if (!StopRequested()) {
    // A stop asked for meanwhile ends the transfer before its next exchange.
    const zal::TransferResult moved = writes ? session.Write() : session.Read();
    if (!writes) answerLengths_ = moved.answerLengths;
    t.transferred = moved.ok && !outOfStep_;
    if (progress) console_.Finish(slot_);
  }
  if (stopped_) {
    t.transferred = false;
    return t;
  }
  t.ended = session.End() && !outOfStep_;
  if (LineEchoes()) t = {};
  return t;
}

PortRun::TransferResult PortRun::Read(const char* phase, bool readBack) {
  const TransferResult t = Transfer(params_, nullptr, phase);
  // Answers out of step belong to other requests: their lengths say nothing of these.
  if (stopped_ || outOfStep_) return t;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (const zal::ParameterInfo& p = zal::Parameters()[i];
        readOk_[i] && answerLengths_[i] && p.shortAnswer(*answerLengths_[i])) {
      report_.shortAnswers.push_back({i, *answerLengths_[i], readBack});
      // The text of `read` is the configuration file alone; the others tell it in a note.
      if (job_.command != Command::Read)
        report_.notes.push_back(std::string(p.key) + ": the device's answer" +
                                (readBack ? " to the read-back" : "") + " carried " +
                                std::to_string(*answerLengths_[i]) + " of its " +
                                std::to_string(p.width) + " bytes; taken as " +
                                std::to_string(p.get(params_)) + ", the missing high bytes zero");
    }
  return t;
}

std::optional<PortRun::TransferResult> PortRun::ReadBefore(const char* whenStopped) {
  const TransferResult t = Read("read", false);
  if (StopRequested()) {
    NoteStop(whenStopped);
    return std::nullopt;
  }
  if (!t.transferred) {
    if (report_.problem.empty()) report_.problem = "the device's values could not all be read";
    return std::nullopt;
  }
  report_.before = ValuesOf(params_);
  if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  return t;
}

}  // namespace zalctl
