// One device's run: its own link, port setting and parameter set, so that the ports of a
// batch share nothing but the console.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/port_setting.h"
#include "backup_file.h"
#include "config/device_parameters.h"
#include "config_file.h"
#include "console.h"
#include "link/echo_watch.h"
#include "link/transact.h"
#include "options.h"
#include "platform/serial/held_serial_port.h"
#include "port_target.h"

namespace zalctl {

using Values = std::array<std::uint32_t, zal::kParameterCount>;

Values ValuesOf(const zal::CDeviceParameters& p);
void SetValues(zal::CDeviceParameters& p, const Values& v);

/// What a run does to each device.
struct Job {
  Command command = Command::Read;
  ConfigFile file;  ///< write, set: the values to change; verify: the values to compare
  bool dryRun = false;
  bool trace = false;
  bool quiet = false;
  std::string profilePath;  ///< for messages about [Ports]
  bool noBackup = false;     ///< write without saving a backup first
  std::string backupDirectory;
  /// undo: the backup being put back; its firmware revision must be the device's
  std::optional<BackupHeader> undoing;
  std::string undoFile;
  std::vector<std::string> undoNotes;  ///< undo: the values of the backup left alone, and why
  bool force = false;  ///< undo: another firmware revision is written too
  /// A stop asked for (a signal): each run ends its session at the next gap between two
  /// exchanges and sends nothing more. Null: runs go to their end.
  const zal::Cancellation* cancel = nullptr;
};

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

struct FrameLine {
  std::string hex, words;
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
  int status = 0;         ///< this port's exit status
  bool opened = true;     ///< false: the port did not open
  bool answered = true;   ///< false: no answer at all to the begin of a session
  std::string problem;    ///< what went wrong, one line; empty on success
  std::optional<std::uint8_t> firmware;
  std::optional<Values> before, target, after;
  std::array<ParameterOutcome, zal::kParameterCount> outcomes{};
  std::vector<std::size_t> differences;  ///< verify: the parameters that differ
  bool dryRun = false;                   ///< write, set: nothing was to be written
  std::vector<FrameLine> frames;         ///< dry run: what would be sent
  std::vector<ShortAnswer> shortAnswers;
  std::vector<std::string> errors;       ///< every failure, as printed on standard error
  std::vector<std::string> notes;
  std::string backupFile;  ///< the backup saved before the write; empty when none was
  std::optional<BackupHeader> undoing;  ///< undo: the backup put back
  std::string undoFile;
  int stoppedBy = 0;  ///< the signal that stopped the run; 0 when none did
  bool cutOff = false;  ///< a write stopped before its read-back had finished
  std::array<WriteState, zal::kParameterCount> writes{};  ///< each parameter's write frame
};

class PortRun : private zal::IExchangeObserver, private zal::IMessageSink {
 public:
  PortRun(PortTarget target, const Job& job, Console& console);
  PortRun(const PortRun&) = delete;
  PortRun& operator=(const PortRun&) = delete;

  PortReport Run();

 private:
  class LinePort;

  struct TransferResult {
    bool begun = false, transferred = false, ended = false;
  };
  /// Begin, ReadAll or a write of the parameters in `writes`, end, on `params`. Stops after
  /// a begin that nothing answered, or when the port does not open; a session in which
  /// the line only echoed the requests is no transfer. A progress bar for `phase` unless
  /// it is null.
  TransferResult Transfer(zal::CDeviceParameters& params, const zal::ParameterChoice* writes,
                          const char* phase);
  /// The read of the device's values, noting the answers shorter than their parameter.
  TransferResult Read(const char* phase, bool readBack);
  /// True, with the problem noted, when every exchange since the watch was reset got its
  /// own request back.
  bool LineEchoes();

  void RunRead();
  void RunWrite();
  void RunVerify();
  void RunProbe();
  /// --dry-run: the frames the write of `target` sends, by running it on a RecordingPort.
  void RecordWrite(const Values& target, zal::ParameterChoice writes);
  /// Saves `before` as the port's newest backup; false (with the report's problem set)
  /// when it cannot be saved.
  bool SaveBackup(const Values& before);
  /// undo: false (with the problem set) when the device's firmware is not the backup's.
  bool SameFirmwareAsBackup();
  void Error(const std::string& message);
  /// A stop was asked for; the report then says which signal asked, after `what`.
  bool StopRequested();
  void NoteStop(const std::string& what);

  void OnExchange(const zal::ExchangeRecord& record) override;
  void Show(const std::string& text) override { coreMessage_ = text; }

  const Job& job_;
  Console& console_;
  int slot_;
  PortReport report_;
  std::optional<zal::HeldSerialPort> held_;  ///< the port, for the whole run
  zal::LinkContext link_;
  zal::CPortSetting setting_;
  zal::CDeviceParameters params_;

  bool stopped_ = false;  ///< nothing more goes to the line
  std::string coreMessage_;
  std::chrono::system_clock::time_point sentAt_;
  std::vector<std::uint8_t> beginResponse_;
  std::array<bool, zal::kParameterCount> readOk_{};
  zal::AnswerLengths answerLengths_{};  ///< of the last read
  /// The code of the request that went out last, for telling an answer that belongs to it.
  std::optional<std::uint16_t> lastRequest_;
  /// An answer of this transfer belonged to the request before its own: from there on the
  /// answers may all be one behind, and the values they carry are not the ones asked for.
  bool outOfStep_ = false;
  bool outOfStepTold_ = false;
  zal::EchoWatch echo_;
  /// Write exchanges in a row that got no answer at all.
  int silentWrites_ = 0;
  static constexpr int kSilentWritesToStop = 2;
};

}  // namespace zalctl
