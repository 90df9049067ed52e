// The About box.
#pragma once

#include "dialogs/resource.h"
#include "framework/dialog.h"

namespace zal {

class CAboutBox : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };

  CAboutBox();
};

}  // namespace zal
