#include "app/config_app.h"

#include "link/transact.h"
#include "platform/port_names.h"
#include "platform/profile.h"
#include "platform/termios_serial_port.h"
#include "ui/config_dialog.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

namespace zal {

CConfigApp theApp;

CConfigApp::CConfigApp() { SetAppPortSetting(&m_portSetting); }

CConfigApp::~CConfigApp() {
  if (AppPortSetting() == &m_portSetting) SetAppPortSetting(nullptr);
}

void CConfigApp::InstallCoreServices() {
  static CMessageBoxSink messageBoxes;
  SetAppMessageSink(&messageBoxes);
  AppLinkContext().makePort = [this]() -> std::unique_ptr<ISerialPort> {
    return std::make_unique<TermiosSerialPort>(ProfilePortResolver(m_strProfilePath));
  };
}

bool CConfigApp::InitInstance() {
  InstallCoreServices();

  CConfigDialog dlg;
  AfxSetMainWnd(&dlg);
  ProfileFile profile(m_strProfilePath);
  m_portSetting.Load(profile);
  dlg.DoModal();
  // However the dialog ended; a profile that cannot be written is not reported.
  m_portSetting.Save(profile);
  return false;
}

}  // namespace zal
