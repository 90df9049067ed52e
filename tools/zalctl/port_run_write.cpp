// zalctl write, set and undo: read, write only what changes (after a backup), read back,
// and tell each parameter's outcome.
#include "port_run.h"

#include "stop_signals.h"

namespace zalctl {

void PortRun::RunWrite() {
  const TransferResult first = Read("read", false);
  if (StopRequested()) return NoteStop(" before anything was written");
  if (!first.transferred) {
    if (report_.problem.empty()) report_.problem = "the device's values could not all be read";
    report_.problem += "; nothing was written";
    return;
  }
  const zal::ParameterValues before = ValuesOf(params_);
  report_.before = before;
  if (first.begun) report_.firmware = params_.m_byFirmwareRev;

  // Only what the user named, with a value the device does not hold already, is written:
  // a value read is only as good as its answer, and is never sent back unasked.
  const zal::ParameterValues target = job_.file.Over(before);
  zal::ParameterChoice writes;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) writes[i] = target[i] != before[i];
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
  const zal::ParameterValues after = ValuesOf(params_);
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

}  // namespace zalctl
