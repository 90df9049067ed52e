#include "app/config_app.h"

#include <string>

#include "app/save_choices.h"
#include "config/port_assignments.h"
#include "config/session_port.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/system_serial_port.h"
#include "platform/system/wording.h"
#include "dialogs/config_dialog.h"
#include "framework/message_box.h"
#include "framework/translation.h"
#include "framework/window_registry.h"

namespace zal {

CConfigApp theApp;

CConfigApp::CConfigApp() {
  AfxAddIconResource(MainIcon());
  m_nAppIconId = IDR_MAINFRAME;
  m_strDesktopId = "org.zalconfig.ZalConfig";
  m_strTextDomain = "zalconfig";
  // The core's reasons (a file that cannot be read, a backup that cannot be kept) in the
  // language of the rest, once the catalogue is chosen at start.
  UseWordingLookUp(&Tr);
}

CConfigApp::~CConfigApp() = default;

void CConfigApp::InstallCoreServices() {
  static CMessageBoxSink messageBoxes;
  m_services.link.messages = &messageBoxes;
  m_services.profilePath = m_strProfilePath;
  // One resolver for the exchanges on one profile: what the user assigned in Communication
  // Setup first, then the profile's [Ports], read again only when the file has changed.
  m_services.link.makePort = [this, path = std::string(),
                              resolver = PortDeviceResolver()]() mutable {
    if (!resolver || path != m_services.profilePath) {
      path = m_services.profilePath;
      resolver = AssignedPortResolver(path, m_services.portAssignments);
    }
    return MakeSystemSerialPort(resolver);
  };
  // A read or write keeps its port from the session's begin to its end, as zalctl does:
  // opening and closing the port for each of its fifteen exchanges cost more than the
  // exchanges' own work, and between them another program could take the port.
  HoldPortForSessions(m_services.link);
}

bool CConfigApp::InitInstance() {
  InstallCoreServices();

  CConfigDialog dlg(m_services);
  AfxSetMainWnd(&dlg);
  ProfileFile profile(m_strProfilePath);
  m_portSetting.Load(ProfileFile(ProfileToLoad(m_strProfilePath, m_strAppName)));
  const int loadedPort = m_portSetting.m_nPort;
  dlg.DoModal();
  // However the dialog ended, and with it the devices assigned in Communication Setup. A
  // choice that the profile did not take is said once, now that the main dialog has gone.
  const Result<void> kept =
      SaveChoices(profile, m_portSetting, loadedPort, m_services.portAssignments);
  if (!kept.ok()) AfxMessageBox(kept.error().words);
  return false;
}

}  // namespace zal
