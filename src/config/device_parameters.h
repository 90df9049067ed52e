// The controller's configuration as the device keeps it, and the exchanges that move it
// between the program and the device.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "config/command_table.h"
#include "config/progress_sink.h"

namespace zal {

class CPortSetting;
struct LinkContext;

class TransferSession;

/// Which parameters a transfer moves, by their place in the transfer order.
using ParameterChoice = std::bitset<kParameterCount>;
/// How many payload bytes the answer to each parameter's read carried, by place in the
/// transfer order; empty where the read failed.
using AnswerLengths = std::array<std::optional<std::uint8_t>, kParameterCount>;

class CDeviceParameters {
 public:
  /// The device defaults, bound to no link: its exchanges fail before anything is sent, as
  /// on a link with no port factory, and sessions keep m_nPort as it is.
  CDeviceParameters();
  /// The device defaults; exchanges go through `link`, sessions take the port from `port`.
  /// Both must outlive the set.
  CDeviceParameters(const LinkContext& link, const CPortSetting& port);
  virtual ~CDeviceParameters() = default;

  CDeviceParameters(const CDeviceParameters&) = default;
  CDeviceParameters& operator=(const CDeviceParameters&) = default;

  // Device units: milliseconds for times, tenths of a volt for the threshold. The twelve
  // parameters start at their defaults in the command table.
  int m_nPort = 0;
  std::uint8_t m_byFirmwareRev = 0;
  std::uint32_t m_dwShutdownDelay;
  std::uint16_t m_wTurnOnSettle;
  std::uint16_t m_wTurnOffSettle;
  std::uint16_t m_wShortPress;
  std::uint16_t m_wLongPress;
  std::uint16_t m_wLowBattSettle;
  std::uint16_t m_wLowBattLevel;
  std::uint8_t m_byAux;  ///< carried, never shown: read with the others, written back
  std::uint32_t m_dwBeepTime;
  std::uint32_t m_dwOnTimeLimit;
  std::uint32_t m_dwMinOffTime;
  std::uint32_t m_dwBootTime;

  /// Begins a session (and fetches the firmware revision) or ends one. Both copy the
  /// port setting's index into m_nPort first.
  bool Session(bool bBegin);
  /// Reads or writes the twelve parameters in transfer order, one exchange each; a
  /// failure stops nothing. `pProgress` gets the range 0..12 and one step per parameter.
  /// The link's halt ends them before their next exchange, and they return false. A
  /// transfer that chooses its parameters, is stopped or watched is a TransferSession
  /// (config/transfer_session.h), which these run on.
  bool ReadAll(IProgressSink* pProgress);
  bool WriteAll(IProgressSink* pProgress);

  // One read and one write per parameter, each one exchange on the row of its member in the
  // command table (a member without a row does not compile); the transfers run the rows in
  // the table's order.
  bool ReadShutdownDelay();
  bool ReadTurnOnSettle();
  bool ReadTurnOffSettle();
  bool ReadShortPress();
  bool ReadLongPress();
  bool ReadLowBattSettle();
  bool ReadLowBattLevel();
  bool ReadAux();
  bool ReadBeepTime();
  bool ReadOnTimeLimit();
  bool ReadMinOffTime();
  bool ReadBootTime();
  bool WriteShutdownDelay();
  bool WriteTurnOnSettle();
  bool WriteTurnOffSettle();
  bool WriteShortPress();
  bool WriteLongPress();
  bool WriteLowBattSettle();
  bool WriteLowBattLevel();
  bool WriteAux();
  bool WriteBeepTime();
  bool WriteOnTimeLimit();
  bool WriteMinOffTime();
  bool WriteBootTime();

  /// The link the exchanges go through; null for a set bound to none.
  const LinkContext* Link() const { return m_pLink; }

 private:
  friend class TransferSession;  ///< takes the port from the setting, exchanges on the link

  const LinkContext* m_pLink = nullptr;
  const CPortSetting* m_pPortSetting = nullptr;
};

}  // namespace zal
