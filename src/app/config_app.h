// The application object of ZalConfig: it owns the port setting, installs what the core
// needs of the program, and runs the main configuration dialog as the whole of the
// program's interactive life.
#pragma once

#include "framework/win_app.h"
#include "config/port_setting.h"

namespace zal {

class CConfigApp : public CWinApp {
 public:
  /// Registers m_portSetting as the application's port setting.
  CConfigApp();
  ~CConfigApp() override;

  /// Installs the program's services into the core: the core's messages ("Read Error",
  /// "Checksum Error") become message boxes, and the program's exchanges open the termios
  /// port, with port names resolved through the [Ports] section of this application's
  /// profile at the time of each exchange.
  void InstallCoreServices();

  /// Installs the core services, then runs the main dialog between loading and saving
  /// the port index; returns false, so that the program ends without an event loop of
  /// its own.
  bool InitInstance() override;

  CPortSetting m_portSetting;  ///< the application-wide port index, 1 until loaded
};

/// The one application object.
extern CConfigApp theApp;

}  // namespace zal
