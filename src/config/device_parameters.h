// The controller's configuration as the device keeps it, and the exchanges that move it
// between the program and the device.
#pragma once

#include <cstdint>
#include <span>

#include "config/progress_sink.h"

namespace zal {

class CPortSetting;
struct LinkContext;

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
  bool ReadAll(IProgressSink* pProgress);
  bool WriteAll(IProgressSink* pProgress);

  /// One exchange for the parameter at `index` of the transfer order (0..11).
  bool ReadParameter(std::size_t index);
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
  void TakePortFromSetting();
  bool Transfer(IProgressSink* pProgress, std::span<bool (CDeviceParameters::*const)()> steps);

  const LinkContext* m_pLink = nullptr;
  const CPortSetting* m_pPortSetting = nullptr;
};

}  // namespace zal
