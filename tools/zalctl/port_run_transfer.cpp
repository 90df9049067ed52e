// One session of a run: begin, the read or the write, end; and the read that notes the
// answers shorter than their parameter.
#include "port_run.h"

#include "config/transfer_session.h"
#include "progress_bar.h"

namespace zalctl {

PortRun::TransferResult PortRun::Transfer(zal::CDeviceParameters& params,
                                          const zal::ParameterChoice* writes, const char* phase) {
  TransferResult t;
  watch_.BeginTransfer();
  // No session is begun once the run was stopped. Within the transfer, the session asks the
  // run's stop before each exchange; the dry run's recording reaches no device and runs to
  // its end.
  if (Stopped()) return t;
  std::optional<TerminalProgress> progress;
  if (phase && console_.ShowsProgress() && !job_.options.quiet)
    progress.emplace(console_, slot_, phase);
  zal::TransferSession session(params, {.chosen = writes ? *writes : zal::kAllParameters,
                                        .progress = progress ? &*progress : nullptr,
                                        .stop = &params == &params_ ? job_.cancel : nullptr});
  t.begun = session.Begin() && !watch_.OutOfStep();
  if (watch_.LineStopped()) return t;
  if (!StopRequested()) {
    const zal::TransferResult moved = writes ? session.Write() : session.Read();
    if (!writes) t.lengths = moved.answerLengths;
    t.transferred = moved.ok && !watch_.OutOfStep();
    if (progress) console_.Finish(slot_);
  }
  // A signal still lets the session end; a line that is gone gets nothing more.
  if (watch_.LineStopped()) {
    t.transferred = false;
    return t;
  }
  t.ended = session.End() && !watch_.OutOfStep();
  if (watch_.LineEchoes()) t = {};
  return t;
}

PortRun::TransferResult PortRun::Read(const char* phase, bool readBack) {
  const TransferResult t = Transfer(params_, nullptr, phase);
  // Answers out of step belong to other requests: their lengths say nothing of these.
  if (watch_.LineStopped() || watch_.OutOfStep()) return t;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (const zal::ParameterInfo& p = zal::Parameters()[i];
        watch_.ReadOk()[i] && t.lengths[i] && p.shortAnswer(*t.lengths[i])) {
      report_.shortAnswers.push_back({i, *t.lengths[i], readBack});
      // The text of `read` is the configuration file alone; the others tell it in a note.
      if (job_.options.command != Command::Read)
        report_.notes.push_back(
            std::string(p.key) + ": the device's answer" + (readBack ? " to the read-back" : "") +
            " carried " + std::to_string(*t.lengths[i]) + " of its " + std::to_string(p.width) +
            " bytes; taken as " + std::to_string(p.get(params_)) + ", the missing high bytes zero");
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
    if (!report_.problem) report_.problem = RunFailed("the device's values could not all be read");
    return std::nullopt;
  }
  report_.before = ValuesOf(params_);
  if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  return t;
}

}  // namespace zalctl
