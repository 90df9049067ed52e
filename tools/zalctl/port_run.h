// One device's run: its own link, port setting and parameter set, so that the ports of a
// batch share nothing but the console. The run is spread over files by job:
// port_run.cpp (making the run, its end and exit status), port_run_transfer.cpp (a
// session's transfer), port_run_exchange.cpp (what each exchange tells), one file per
// command (port_run_read.cpp, _write.cpp, _dry_run.cpp, _verify.cpp, _probe.cpp) and
// port_run_backup.cpp.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/device_parameters.h"
#include "config/parameter_values.h"
#include "config/port_setting.h"
#include "console.h"
#include "job.h"
#include "link/echo_watch.h"
#include "link/transact.h"
#include "platform/serial/held_serial_port.h"
#include "port_report.h"
#include "port_target.h"

namespace zalctl {

class PortRun : private zal::IExchangeObserver, private zal::IMessageSink {
 public:
  PortRun(PortTarget target, const Job& job, Console& console);
  PortRun(const PortRun&) = delete;
  PortRun& operator=(const PortRun&) = delete;

  PortReport Run();

 private:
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
  /// The first read of a command: the report's values before and the firmware revision.
  /// Empty when the values could not all be read, with the problem set, or when a stop was
  /// asked for, noted with `whenStopped`.
  std::optional<TransferResult> ReadBefore(const char* whenStopped);
  /// True, with the problem noted, when every exchange since the watch was reset got its
  /// own request back.
  bool LineEchoes();

  void RunRead();
  void RunWrite();
  void RunVerify();
  void RunProbe();
  /// --dry-run: the frames the write of `target` sends, by running it on a RecordingPort.
  void RecordWrite(const zal::ParameterValues& target, zal::ParameterChoice writes);
  /// Saves `before` as the port's newest backup; false (with the report's problem set)
  /// when it cannot be saved.
  bool SaveBackup(const zal::ParameterValues& before);
  /// undo: false (with the problem set) when the device's firmware is not the backup's.
  bool SameFirmwareAsBackup();
  void Error(const std::string& message);
  /// A stop was asked for; the report then says which signal asked, after `what`.
  bool StopRequested();
  void NoteStop(const std::string& what);
  /// What went wrong in a failed run that set no problem of its own.
  std::string SessionProblem() const;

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
  /// The begin or the end of a session went wrong, which leaves the values whole.
  bool beginFailed_ = false, endFailed_ = false;
  zal::EchoWatch echo_;
  /// Exchanges in a row that got no answer at all.
  int silentExchanges_ = 0;
  static constexpr int kSilentExchangesToStop = 2;
};

}  // namespace zalctl
