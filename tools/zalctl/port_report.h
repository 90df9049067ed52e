// What one device's run found and did: the values before, wanted and after, each
// parameter's outcome, and every failure and note, for the text and JSON reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/backups/backup_file.h"
#include "config/parameter_values.h"
#include "frame_description.h"
#include "options.h"
#include "platform/system/result.h"
#include "port_target.h"

namespace zalctl {

enum class ParameterOutcome {
  Unchanged,    ///< the device had the value already, and still has it
  Changed,      ///< written, and read back as written
  Mismatch,     ///< the device answered, but holds another value than was written
  NotVerified,  ///< the read-back of this value failed
};

/// What became of one parameter's write frame.
enum class WriteState {
  NotSent,      ///< it did not go out
  Confirmed,    ///< the device answered it as a write is answered
  Unconfirmed,  ///< it went out, and no good answer came back
};

/// A read whose answer carried fewer payload bytes than its parameter is wide: the value
/// was taken with the missing high bytes zero.
struct ShortAnswer {
  std::size_t parameter;  ///< place in the transfer order
  std::uint8_t length;    ///< payload bytes the answer carried
  bool readBack;          ///< in the read after a write, not the first read
};

struct PortReport {
  PortTarget port;
  Command command = Command::Read;
  int status = 0;                     ///< this port's exit status
  bool opened = true;                 ///< false: the port did not open
  bool answered = true;               ///< false: no answer at all to the begin of a session
  std::optional<zal::Error> problem;  ///< what went wrong, one line; none on success
  std::optional<std::uint8_t> firmware;
  std::optional<zal::ParameterValues> before, target, after;
  std::array<ParameterOutcome, zal::kParameterCount> outcomes{};
  std::vector<std::size_t> differences;  ///< verify: the parameters that differ
  std::vector<std::size_t> chosen;       ///< get: the parameters asked for, in that order
  /// probe: a device that answers on a path no COM name stands for: the COM name to map it
  /// to, and the words that say how
  std::string mapAs, mapHint;
  bool refused = false;           ///< a value that would be written is out of range: nothing was
  bool dryRun = false;            ///< write, set: nothing was to be written
  std::vector<FrameLine> frames;  ///< dry run: what would be sent
  std::vector<ShortAnswer> shortAnswers;
  std::vector<std::string> errors;  ///< every failure, as printed on standard error
  std::vector<std::string> notes;
  std::string backupFile;  ///< the backup saved before the write; empty when none was
  std::optional<zal::BackupHeader> undoing;  ///< undo: the backup put back
  std::string undoFile;
  std::vector<std::string> undoArguments;  ///< as the job's
  int stoppedBy = 0;                       ///< the signal that stopped the run; 0 when none did
  bool cutOff = false;                     ///< a write stopped before its read-back had finished
  std::array<WriteState, zal::kParameterCount> writes{};  ///< each parameter's write frame
};

/// What went wrong on the line or with the device: the problem of a run that failed.
inline zal::Error RunFailed(std::string words) { return {zal::Error::Kind::Io, std::move(words)}; }

/// Continues the words of the report's problem with `more` (a problem of those words alone
/// when it has none).
inline void AddToProblem(PortReport& r, const std::string& more) {
  if (r.problem)
    r.problem->words += more;
  else
    r.problem = RunFailed(more);
}

/// The words of the report's problem; empty when it has none.
inline std::string ProblemWords(const PortReport& r) { return r.problem ? r.problem->words : ""; }

}  // namespace zalctl
