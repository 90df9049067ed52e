#include "port_run.h"

#include <algorithm>
#include <mutex>

#include "link/answer_order.h"
#include "link/frame.h"
#include "open_diagnosis.h"
#include "platform/serial/system_serial_port.h"
#include "progress_bar.h"
#include "recording_port.h"
#include "stop_signals.h"
#include "trace.h"
#include "write_cut_off.h"

namespace zalctl {

Values ValuesOf(const zal::CDeviceParameters& p) {
  Values v{};
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) v[i] = zal::Parameters()[i].get(p);
  return v;
}

void SetValues(zal::CDeviceParameters& p, const Values& v) {
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) zal::Parameters()[i].set(p, v[i]);
}

namespace {

// What the bytes before the checksum add up to, where the answer was read whole.
std::string ChecksumDetail(std::span<const std::uint8_t> response) {
  const zal::FrameView answer(response);
  if (answer.length() > zal::kMaxResponsePayload)
    return " (a length above " + std::to_string(zal::kMaxResponsePayload) + ")";
  if (!answer.complete()) return "";
  const std::uint8_t sum = answer.expectedChecksum();
  return " (its bytes add up to " + HexBytes(std::span(&sum, 1)) + ")";
}

// A parameter's write frame says its value; the others what they do.
FrameLine Described(std::span<const std::uint8_t> bytes) {
  const zal::FrameView frame(bytes);
  std::string words = CommandWords(frame.code());
  const zal::ParameterInfo* p = zal::FindParameterByCode(frame.code());
  if (p && frame.code() == p->writeCode() && frame.payload().size() == std::size_t(p->width))
    words += " = " + std::to_string(zal::GetValue(frame.payload().data(), p->width));
  return {HexBytes(bytes), words};
}

}  // namespace

// The run's held system port, lent to one exchange, with two additions: once the run
// has stopped it opens nothing, and it notes when a request starts to go out.
class PortRun::LinePort : public zal::ISerialPort {
 public:
  LinePort(PortRun& run) : run_(run), port_(run.held_->Lend()) {}

  bool Open(const std::string& name) override {
    if (run_.stopped_) return false;
    first_ = true;
    return port_->Open(name);
  }
  bool ApplyLineSettings() override { return port_->ApplyLineSettings(); }
  bool ApplyTimeouts(const zal::PortTimeouts& t) override { return port_->ApplyTimeouts(t); }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    if (first_) run_.sentAt_ = std::chrono::system_clock::now();
    first_ = false;
    return port_->Write(data, size);
  }
  zal::ReadResult Read(std::uint8_t* data, std::size_t size) override {
    return port_->Read(data, size);
  }
  void Close(bool discard) override { port_->Close(discard); }
  zal::OpenError LastOpenError() const override { return port_->LastOpenError(); }

 private:
  PortRun& run_;
  std::unique_ptr<zal::ISerialPort> port_;
  bool first_ = true;
};

PortRun::PortRun(PortTarget target, const Job& job, Console& console)
    : job_(job), console_(console), params_(link_, setting_) {
  report_.port = std::move(target);
  report_.command = job.command;
  report_.undoing = job.undoing;
  report_.undoFile = job.undoFile;
  report_.notes = job.undoNotes;
  slot_ = console_.AddSlot(report_.port.name);
  setting_.m_nPort = report_.port.index;
  // Open and locked from the first exchange to the end of the run, so that no other program
  // gets the port between two exchanges.
  held_.emplace(zal::MakeSystemSerialPort(report_.port.resolver));
  link_.makePort = [this] { return std::make_unique<LinePort>(*this); };
  link_.messages = this;
  link_.observer = this;
  link_.cancel = job.cancel;
}

bool PortRun::StopRequested() { return job_.cancel && job_.cancel->Requested(); }

void PortRun::NoteStop(const std::string& what) {
  report_.stoppedBy = job_.cancel->Reason();
  report_.problem = "stopped by " + SignalName(report_.stoppedBy) + what;
}

void PortRun::Error(const std::string& message) {
  report_.errors.push_back(message);
  if (job_.command != Command::Probe) console_.Line("zalctl: " + message);
}

void PortRun::OnExchange(const zal::ExchangeRecord& r) {
  if (stopped_ && r.outcome == zal::ExchangeOutcome::OpenFailed) return;  // never tried
  const std::string label = report_.port.Label();
  const auto now = std::chrono::system_clock::now();
  if (r.outcome == zal::ExchangeOutcome::OpenFailed) sentAt_ = now;
  if (job_.trace) console_.Line(TraceLines(report_.port.name, r, sentAt_, now));

  if (r.command == zal::kBeginSession) beginResponse_.assign(r.response.begin(), r.response.end());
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
            CommandLabel(*previous) + ", the command before it: the device answers too late, "
            "and the answers after it cannot be trusted");
    outOfStepTold_ = true;
  }
  if (const zal::ParameterInfo* p = zal::FindParameterByCode(r.command)) {
    if (r.command == p->readCode) readOk_[IndexOf(*p)] = ok;
    else report_.writes[IndexOf(*p)] = ok ? WriteState::Confirmed
                                       : r.outcome == zal::ExchangeOutcome::OpenFailed ? WriteState::NotSent
                                                                                         : WriteState::Unconfirmed;
    // One answer lost can be the line's; two writes in a row unanswered mean the device is
    // gone, and every further write would only wait out its time-out, or land on a device
    // come back.
    if (r.command == p->writeCode() && r.outcome != zal::ExchangeOutcome::OpenFailed) {
      const bool silent = r.outcome == zal::ExchangeOutcome::ReadError && r.response.empty();
      silentWrites_ = silent ? silentWrites_ + 1 : 0;
      if (silentWrites_ == kSilentWritesToStop) {
        stopped_ = true;
        report_.problem = "the device stopped answering";
      }
    }
  }
  const std::string core = coreMessage_;
  coreMessage_.clear();

  switch (r.outcome) {
    case zal::ExchangeOutcome::Success: return;
    case zal::ExchangeOutcome::OpenFailed: {
      stopped_ = true;
      report_.opened = false;
      std::string explanation;
      {
        // The user and group look-ups and strerror keep their answers in static storage.
        static std::mutex lookups;
        std::lock_guard lock(lookups);
        explanation = ExplainOpenError(report_.port, r.openError,
                                       GatherFacts(r.openError, job_.profilePath));
      }
      // The first line, without the port's name in front: the reports name the port.
      report_.problem = explanation.substr(0, explanation.find('\n')).substr(label.size() + 2);
      Error(explanation);
      return;
    }
    case zal::ExchangeOutcome::ReadError:
      if (r.command == zal::kBeginSession && r.response.empty()) {
        // Nothing at all on the line: the other 14 exchanges would only wait out their
        // time-outs too.
        stopped_ = true;
        report_.answered = false;
        report_.problem = "no device answers";
        Error("no device answers on " + label);
        return;
      }
      Error(label + ": " + (core.empty() ? "Read Error" : core) + " on command " +
            CommandLabel(r.command) + ": " + OutcomeWords(r).substr(std::string("Read Error: ").size()));
      return;
    case zal::ExchangeOutcome::ChecksumError:
      Error(label + ": " + (core.empty() ? "Checksum Error" : core) + " on command " +
            CommandLabel(r.command) + ": the answer was " + HexBytes(r.response) +
            ChecksumDetail(r.response));
      return;
    case zal::ExchangeOutcome::LineSettingsRefused:
      Error(label + ": the port refused the line settings (" + zal::kLineSettingsWords + ") on command " +
            CommandLabel(r.command));
      return;
  }
}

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
  t.begun = params.Session(true) && !outOfStep_;
  if (stopped_) return t;
  if (!StopRequested()) {
    std::optional<TerminalProgress> progress;
    if (phase && console_.ShowsProgress() && !job_.quiet) progress.emplace(console_, slot_, phase);
    zal::IProgressSink* sink = progress ? &*progress : nullptr;
    // A stop asked for meanwhile ends the transfer before its next exchange.
    t.transferred =
        (writes ? params.WriteChosen(sink, *writes) : params.ReadAll(sink, answerLengths_)) &&
        !outOfStep_;
    if (progress) console_.Finish(slot_);
  }
  if (stopped_) {
    t.transferred = false;
    return t;
  }
  t.ended = params.Session(false) && !outOfStep_;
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

void PortRun::RunRead() {
  const TransferResult t = Read("read", false);
  if (StopRequested()) return NoteStop(" before the read had finished");
  if (t.transferred) {
    report_.before = ValuesOf(params_);
    if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  } else if (report_.problem.empty()) {
    report_.problem = "the device's values could not all be read";
  }
}

void PortRun::RecordWrite(const Values& target, zal::ParameterChoice writes) {
  // The write runs as it would on the device, on a port of its own that sends nothing;
  // the begin is answered as the device answered the read's.
  RecordedLine line{{}, beginResponse_};
  struct : zal::IMessageSink {
    void Show(const std::string&) override {}
  } noMessages;
  zal::LinkContext link;
  link.makePort = [&line] { return std::make_unique<RecordingPort>(line); };
  link.messages = &noMessages;
  zal::CDeviceParameters params(link, setting_);
  SetValues(params, target);
  Transfer(params, &writes, nullptr);
  for (const auto& frame : line.frames) report_.frames.push_back(Described(frame));
}

void PortRun::RunWrite() {
  const TransferResult first = Read("read", false);
  if (StopRequested()) return NoteStop(" before anything was written");
  if (!first.transferred) {
    if (report_.problem.empty()) report_.problem = "the device's values could not all be read";
    report_.problem += "; nothing was written";
    return;
  }
  const Values before = ValuesOf(params_);
  report_.before = before;
  if (first.begun) report_.firmware = params_.m_byFirmwareRev;

  // Only what the user named, with a value the device does not hold already, is written:
  // a value read is only as good as its answer, and is never sent back unasked.
  Values target = before;
  zal::ParameterChoice writes;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    if (!job_.file.values[i]) continue;
    target[i] = *job_.file.values[i];
    writes[i] = target[i] != before[i];
  }
  report_.target = target;
  if (job_.file.firmwareRev && report_.firmware && *job_.file.firmwareRev != *report_.firmware)
    report_.notes.push_back("FirmwareRev: the file says " + std::to_string(*job_.file.firmwareRev) +
                            ", the device has " + std::to_string(*report_.firmware) +
                            "; it is the device's own and is not written");

  if (!SameFirmwareAsBackup()) return;
  if (job_.dryRun) {
    report_.dryRun = true;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (writes[i]) report_.differences.push_back(i);
    if (writes.any()) RecordWrite(target, writes);
    return;
  }
  if (writes.none()) {
    // The device holds every value named: nothing to write, nothing to read back.
    report_.after = before;
    report_.outcomes.fill(ParameterOutcome::Unchanged);
    if (!first.begun) report_.problem = "an exchange failed";
    return;
  }

  if (!job_.noBackup && !SaveBackup(before)) return;

  SetValues(params_, target);
  const TransferResult written = Transfer(params_, &writes, "write");
  if (StopRequested()) {
    report_.cutOff = true;
    return NoteStop(" before the write was complete");
  }
  if (stopped_) {
    report_.problem += "; the write did not finish";
    report_.cutOff = true;
    return;
  }
  const TransferResult back = Read("verify", true);
  if (StopRequested()) {
    report_.cutOff = true;
    return NoteStop(" while the values written were read back");
  }
  if (stopped_) {
    report_.problem += "; the values written could not be read back";
    report_.cutOff = true;
    return;
  }
  // What a failed read-back leaves in the set is the target, not the device's value.
  const Values after = ValuesOf(params_);
  report_.after = after;
  std::vector<std::string> mismatched, unverified;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const std::string key(zal::Parameters()[i].key);
    if (!readOk_[i]) {
      report_.outcomes[i] = ParameterOutcome::NotVerified;
      unverified.push_back(key);
      (*report_.after)[i] = target[i];
    } else if (after[i] != target[i]) {
      report_.outcomes[i] = ParameterOutcome::Mismatch;
      mismatched.push_back(key);
    } else {
      report_.outcomes[i] = before[i] == target[i] ? ParameterOutcome::Unchanged : ParameterOutcome::Changed;
    }
  }
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& k : v) s += (s.empty() ? "" : ", ") + k;
    return s;
  };
  std::string problem;
  if (!mismatched.empty()) problem = "the device kept other values for " + join(mismatched);
  if (!unverified.empty())
    problem += (problem.empty() ? "" : "; ") + std::string("could not read back ") + join(unverified);
  if (problem.empty() && (!written.transferred || !back.transferred || !first.begun))
    problem = "an exchange failed";
  report_.problem = problem;
}

void PortRun::RunVerify() {
  const TransferResult t = Read("read", false);
  if (StopRequested()) return NoteStop(" before the comparison had finished");
  if (!t.transferred) {
    if (report_.problem.empty()) report_.problem = "the device's values could not all be read";
    return;
  }
  report_.before = ValuesOf(params_);
  if (t.begun) report_.firmware = params_.m_byFirmwareRev;
  Values wanted = *report_.before;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    if (!job_.file.values[i]) continue;
    wanted[i] = *job_.file.values[i];
    if (wanted[i] != (*report_.before)[i]) report_.differences.push_back(i);
  }
  report_.target = wanted;
  if (job_.file.firmwareRev && report_.firmware && *job_.file.firmwareRev != *report_.firmware)
    report_.notes.push_back("FirmwareRev: the file says " + std::to_string(*job_.file.firmwareRev) +
                            ", the device has " + std::to_string(*report_.firmware) +
                            " (not a configuration value; not counted as a difference)");
}

void PortRun::RunProbe() {
  if (StopRequested()) return NoteStop(" before the probe had finished");
  echo_.Reset();
  const bool begun = params_.Session(true) && !outOfStep_;
  if (stopped_) return;
  params_.Session(false);
  if (StopRequested()) return NoteStop(" before the probe had finished");
  if (LineEchoes()) return;
  if (begun) report_.firmware = params_.m_byFirmwareRev;
  else report_.problem = "something answers, but not as a ZAL device does";
}

PortReport PortRun::Run() {
  switch (job_.command) {
    case Command::Read: RunRead(); break;
    case Command::Write:
    case Command::Set:
    case Command::Undo: RunWrite(); break;
    case Command::Verify: RunVerify(); break;
    case Command::Probe: RunProbe(); break;
    case Command::Defaults:
    case Command::Ports:
    case Command::Backups: break;
  }
  held_->Release();
  const bool failed = !report_.errors.empty() || !report_.problem.empty();
  // Open failures and silence were told as they happened; the rest is told here.
  if (!report_.problem.empty() && report_.opened && report_.answered &&
      job_.command != Command::Probe)
    Error(report_.port.Label() + ": " + report_.problem);
  for (const std::string& line : CutOffLines(report_)) Error(line);
  if (report_.stoppedBy) report_.status = StatusAfterSignal(report_.stoppedBy);
  else if (job_.command == Command::Probe) report_.status = report_.firmware ? 0 : 1;
  else if (failed) report_.status = 1;
  else if (job_.command == Command::Verify && !report_.differences.empty()) report_.status = 3;
  else report_.status = 0;
  return std::move(report_);
}

}  // namespace zalctl
