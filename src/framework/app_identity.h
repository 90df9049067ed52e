// What the dialog framework knows of the running program: the name that captions every
// message box, and where its manual is looked up. The application object sets it as soon
// as it knows how it was started.
#pragma once

#include <string>

namespace zal {

struct AppIdentity {
  std::string name;         ///< the caption of every message box; empty until set
  std::string exePath;      ///< the real executable, links resolved: the manual is looked up beside it
  std::string helpName;     ///< the manual's file name
  std::string profilePath;  ///< the profile
};

const AppIdentity& AfxGetAppIdentity();
void AfxSetAppIdentity(AppIdentity identity);

}  // namespace zal
