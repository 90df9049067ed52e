// The main configuration dialog: the device's parameters in user units, their validation,
// and the program's actions (write to the device, read from it, choose the port).
#pragma once

#include <cstdint>
#include <functional>

#include "config/core_services.h"
#include "config/device_parameters.h"
#include "dialogs/resource.h"
#include "framework/dialog.h"

namespace zal {

class CTransferDialog;
enum class TransferKind;

class CConfigDialog : public CDialog {
 public:
  enum { IDD = IDD_ZALCONFIG_DIALOG };

  /// The parameter set and Communication Setup run on `services`, which must outlive
  /// the dialog.
  explicit CConfigDialog(CoreServices& services, CWnd* pParent = nullptr);
  ~CConfigDialog() override;

  /// Device units in m_params to the display members (the fields do not change).
  void ParametersToFields();
  /// Display members to device units in m_params; the firmware revision, m_byAux and the
  /// port index stay as they are.
  void FieldsToParameters();

  CDeviceParameters m_params;  ///< device units; the only thing the transfers see
  // What the fields showed at the last data exchange, in display units.
  int m_nFirmwareRev = 0;
  std::uint32_t m_dwShutdownDelaySec = 0;
  std::uint32_t m_dwTurnOnSettleMs = 0;
  std::uint32_t m_dwTurnOffSettleMs = 0;
  std::uint32_t m_dwShortPressMs = 0;
  std::uint32_t m_dwLongPressMs = 0;
  std::uint32_t m_dwLowBattSettleSec = 0;
  std::uint32_t m_dwBeepTimeSec = 0;
  std::uint32_t m_dwOnTimeLimitMin = 0;
  std::uint32_t m_dwMinOffTimeSec = 0;
  std::uint32_t m_dwBootTimeSec = 0;
  double m_dLowBattVolts = 0.0;
  CIcon m_hIcon;  ///< icon 128

  void OnWrite();
  void OnRead();
  void OnComSetup();
  void OnSysCommand(unsigned nID, long lParam) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;

 private:
  CoreServices& m_services;
  /// The frame of a read or a write: input held off, the progress window made and drawn
  /// before `transfer` runs and gone after it, then one message for the ports that did
  /// not open.
  void RunTransfer(TransferKind kind, const std::function<void(CTransferDialog&)>& transfer);
};

}  // namespace zal
