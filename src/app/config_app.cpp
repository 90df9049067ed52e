#include "app/config_app.h"

#include "platform/port_assignments.h"
#include "platform/profile.h"
#include "ui/config_dialog.h"
#include "ui/message_box.h"

namespace zal {

CConfigApp theApp;

CConfigApp::CConfigApp() { SetAppPortSetting(&m_portSetting); }

CConfigApp::~CConfigApp() {
  if (AppPortSetting() == &m_portSetting) SetAppPortSetting(nullptr);
}

bool CConfigApp::InitInstance() {
  // The core's messages ("Read Error", "Checksum Error") become message boxes.
  static CMessageBoxSink messageBoxes;
  SetAppMessageSink(&messageBoxes);

  CConfigDialog dlg;
  AfxSetMainWnd(&dlg);
  m_portSetting.Load();
  dlg.DoModal();
  // However the dialog ended; with it the devices assigned in Communication Setup.
  m_portSetting.Save();
  if (!AppPortAssignments().empty()) {
    ProfileFile profile(m_strProfilePath);
    AppPortAssignments().Save(profile);
  }
  return false;
}

}  // namespace zal
