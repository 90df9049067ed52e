// The controller's configuration as the device keeps it, and the exchanges that move it
// between the program and the device.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "config/command_table.h"
#include "config/progress_sink.h"

namespace zal {

class CPortSetting;
struct LinkContext;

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
  /// A stop requested through the link's cancellation (or its halt) ends the transfer
  /// before its next exchange, and the transfer returns false.
  bool ReadAll(IProgressSink* pProgress);
  bool WriteAll(IProgressSink* pProgress);
  /// ReadAll, telling in `lengths` how many payload bytes each answer carried: an answer
  /// shorter than its parameter still gives a value (its missing high bytes zero).
  bool ReadAll(IProgressSink* pProgress, AnswerLengths& lengths);
  /// Writes only the `chosen` parameters, in transfer order, one exchange each; a failure
  /// stops nothing, a stop asked for does, as for WriteAll. `pProgress` gets the range
  /// 0..(number chosen) and one step per write.
  bool WriteChosen(IProgressSink* pProgress, ParameterChoice chosen);

  /// One exchange for the parameter at `index` of the transfer order (0..11).
  bool ReadParameter(std::size_t index);
  /// The same read; on success `answerLength` is the answer's payload length.
  bool ReadParameter(std::size_t index, std::uint8_t& answerLength);
  bool WriteParameter(std::size_t index);

  // One read and one write per parameter, each one exchange; ReadAll and WriteAll run them
  // in the command table's order, which the compiler checks (device_parameters.cpp).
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
  bool Exchange(std::uint16_t code, std::uint8_t length, std::uint8_t* buffer) const;
  bool Exchange(std::uint16_t code, std::uint8_t length, std::uint8_t* buffer,
                std::uint8_t& answerLength) const;
  void BeginProgress(IProgressSink* pProgress, int steps) const;
  /// A stop asked for through the link's cancellation or its halt: the next exchange is
  /// not begun.
  bool StopRequested() const;
  void TakePortFromSetting();
  bool Transfer(IProgressSink* pProgress, std::span<bool (CDeviceParameters::*const)()> steps);
  /// A transfer's range and each of its steps are shown by the next exchange once its
  /// request has gone out, while the answer is on the line (a progress window's paint then
  /// costs the transfer nothing), and what is left when the transfer returns.
  void Stepped(IProgressSink* pProgress) const;
  void ShowSteps() const;

  const LinkContext* m_pLink = nullptr;
  const CPortSetting* m_pPortSetting = nullptr;
  mutable IProgressSink* m_pUnshownProgress = nullptr;
  mutable int m_nUnshownSteps = 0;
  mutable int m_nUnshownRange = -1;  ///< the range of a transfer begun, until it is shown
};

}  // namespace zal
