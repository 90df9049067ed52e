// zalctl write, set and undo: read, write only what changes (after a backup), read back,
// and tell each parameter's outcome.
#include "port_run.h"

#include "stop_signals.h"
#include "values.h"

namespace zalctl {

void PortRun::RunWrite() {
  const std::optional<TransferResult> first = ReadBefore(" before anything was written");
  if (!first) {
    if (!report_.stoppedBy) report_.problem += "; nothing was written";
    return;
  }
  const zal::ParameterValues before = *report_.before;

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

  // What write and set would send is what the program would; undo puts back what the
  // device held, in range or not.
  if (job_.command != Command::Undo) {
    std::string refused;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (writes[i])
        if (auto why = OutOfRange(zal::Parameters()[i], target[i], job_.givenAs[i], job_.valuesFrom))
          refused += (refused.empty() ? "" : "; ") + *why;
    if (!refused.empty()) {
      report_.refused = true;
      report_.problem = refused + "; nothing was written";
      return;
    }
  }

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
    if (!first->begun) report_.problem = "an exchange failed";
    return;
  }

  if (!job_.noBackup && !SaveBackup(before)) return;

  // A write stopped before its read-back is through is cut off; the report tells how far
  // it got.
  auto cutOff = [this](const char* whenStopped, const char* whenFailed) {
    if (!StopRequested() && !stopped_) return false;
    report_.cutOff = true;
    if (StopRequested()) NoteStop(whenStopped);
    else report_.problem += whenFailed;
    return true;
  };
  SetValues(params_, target);
  const TransferResult written = Transfer(params_, &writes, "write");
  if (cutOff(" before the write was complete", "; the write did not finish")) return;
  const TransferResult back = Read("verify", true);
  if (cutOff(" while the values written were read back",
             "; the values written could not be read back"))
    return;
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
  if (problem.empty() && (!written.transferred || !back.transferred || !first->begun))
    problem = "an exchange failed";
  report_.problem = problem;
}

}  // namespace zalctl
