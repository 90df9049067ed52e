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
#include "config/device_parameters.h"
#include "config_file.h"
#include "console.h"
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
};

enum class ParameterOutcome {
  Unchanged,    ///< the device had the value already, and still has it
  Changed,      ///< written, and read back as written
  Mismatch,     ///< the device answered, but holds another value than was written
  NotVerified,  ///< the read-back of this value failed
};

struct FrameLine {
  std::string hex, words;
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
  std::vector<FrameLine> frames;         ///< dry run: what would be sent
  std::vector<std::string> errors;       ///< every failure, as printed on standard error
  std::vector<std::string> notes;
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
  /// Begin, ReadAll or WriteAll, end: the program's sequence, on `params`. Stops after a
  /// begin that nothing answered, or when the port does not open. A progress bar for
  /// `phase` unless it is null.
  TransferResult Transfer(zal::CDeviceParameters& params, bool write, const char* phase);

  void RunRead();
  void RunWrite();
  void RunVerify();
  void RunProbe();
  /// --dry-run: the frames the write of `target` sends, by running it on a RecordingPort.
  void RecordWrite(const Values& target);
  void Error(const std::string& message);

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
  /// The code of the request that went out last, for telling an answer that belongs to it.
  std::optional<std::uint16_t> lastRequest_;
  /// An answer of this transfer belonged to the request before its own: from there on the
  /// answers may all be one behind, and the values they carry are not the ones asked for.
  bool outOfStep_ = false;
  bool outOfStepTold_ = false;
};

}  // namespace zalctl
