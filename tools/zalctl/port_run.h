// One device's run: its own link, port setting and parameter set, so that the ports of a
// batch share nothing but the console. The run holds the port for its whole length, runs
// its command's steps on it (the command's unit: command_read.cpp, ...) and ends with the
// port's exit status. port_run_transfer.cpp has a session's transfer, exchange_watch.cpp
// what each exchange tells, port_run_backup.cpp the backups.
#pragma once

#include <optional>
#include <string>

#include "config/device_parameters.h"
#include "config/parameter_values.h"
#include "config/port_setting.h"
#include "console.h"
#include "exchange_watch.h"
#include "job.h"
#include "link/cancellation.h"
#include "link/transact.h"
#include "platform/serial/held_serial_port.h"
#include "port_report.h"
#include "port_target.h"

namespace zalctl {

class PortRun {
 public:
  PortRun(PortTarget target, const Job& job, Console& console);
  PortRun(const PortRun&) = delete;
  PortRun& operator=(const PortRun&) = delete;

  PortReport Run();

  // What the command's steps work with.
  const Job& job() const { return job_; }
  PortReport& report() { return report_; }
  zal::CDeviceParameters& params() { return params_; }
  const zal::CPortSetting& setting() const { return setting_; }
  ExchangeWatch& watch() { return watch_; }

  struct TransferResult {
    bool begun = false, transferred = false, ended = false;
    zal::AnswerLengths lengths{};  ///< of a read
  };
  /// Begin, ReadAll or a write of the parameters in `writes`, end, on `params`. Begins
  /// nothing once the run was stopped, and stops where the line is gone; a session in which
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
  /// The run of read and get: that first read, and nothing more.
  static void ReadOnly(PortRun& run) { run.ReadBefore(" before the read had finished"); }

  /// A stop was asked for (a signal); the report then says which signal asked, after `what`.
  bool StopRequested() const { return job_.cancel && job_.cancel->Requested(); }
  void NoteStop(const std::string& what);
  /// Nothing more goes to the line: a signal asked for it, or the line is gone.
  bool Stopped() const { return StopRequested() || lineGone_.Requested(); }

  /// Saves `before` as the port's newest backup; false (with the report's problem set)
  /// when it cannot be saved.
  bool SaveBackup(const zal::ParameterValues& before);
  /// undo: false (with the problem set) when the device's firmware is not the backup's.
  bool SameFirmwareAsBackup();

 private:
  const Job& job_;
  Console& console_;
  int slot_;
  PortReport report_;
  std::optional<zal::HeldSerialPort> held_;  ///< the port, for the whole run
  zal::LinkContext link_;
  zal::CPortSetting setting_;
  zal::CDeviceParameters params_;
  /// The halt of this run's link, asked for by the watch when the line is gone.
  zal::Cancellation lineGone_;
  ExchangeWatch watch_;
  InRecordsOnly messages_;
};

}  // namespace zalctl
