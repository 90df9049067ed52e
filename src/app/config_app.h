// The application object of ZalConfig: it owns the port setting and runs the main
// configuration dialog as the whole of the program's interactive life.
#pragma once

#include "app/port_setting.h"
#include "platform/win_app.h"

namespace zal {

class CConfigApp : public CWinApp {
 public:
  /// Registers m_portSetting as the application's port setting.
  CConfigApp();
  ~CConfigApp() override;

  /// Runs the main dialog between loading and saving the port index; returns false, so
  /// that the program ends without an event loop of its own.
  bool InitInstance() override;

  CPortSetting m_portSetting;  ///< the application-wide port index, 1 until loaded
};

/// The one application object.
extern CConfigApp theApp;

}  // namespace zal
