// What the dialog framework knows of the running program: the name that captions every
// message box, and where its manual is looked up. The application shell sets it as soon as
// it knows how it was started; the framework never looks up the application object.
#pragma once

#include <QString>
#include <string>

namespace zal {

struct AppIdentity {
  QString name;      ///< the caption of every message box; empty until set
  QString exePath;   ///< the real executable, links resolved: the manual is looked up beside it
  QString helpName;  ///< the manual's file name
  std::string profilePath;  ///< the profile, whose [Ports] Communication Setup shows
};

const AppIdentity& AfxGetAppIdentity();
void AfxSetAppIdentity(AppIdentity identity);

}  // namespace zal
