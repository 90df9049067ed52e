// The application object of ZalConfig: it owns the port setting and the core's services,
// hands them to the main dialog, and runs that dialog as the whole of the program's
// interactive life.
#pragma once

#include "framework/win_app.h"
#include "config/core_services.h"
#include "config/port_setting.h"

namespace zal {

class CConfigApp : public CWinApp {
 public:
  CConfigApp();
  ~CConfigApp() override;

  /// Sets up the program's services: the core's messages ("Read Error", "Checksum Error")
  /// become message boxes, and the exchanges open the system's serial port, with port names
  /// resolved through the devices assigned in Communication Setup and then the [Ports]
  /// section of this application's profile at the time of each session; a session's
  /// exchanges share one port, held open and locked from its begin to its end.
  void InstallCoreServices();

  /// Installs the core services, then runs the main dialog between loading and saving
  /// the port index; returns false, so that the program ends without an event loop of
  /// its own.
  bool InitInstance() override;

  CPortSetting m_portSetting;  ///< the application-wide port index, 1 until loaded
  /// What the dialogs and their parameter set run on; its port setting is m_portSetting.
  CoreServices m_services{m_portSetting};
};

/// The one application object.
extern CConfigApp theApp;

}  // namespace zal
