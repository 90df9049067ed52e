#include "dialogs/resource.h"

#include "framework/translation.h"

namespace zal {

std::string LoadResString(int nID) {
  switch (nID) {
    case IDS_ABOUTBOX:
      return Tr("&About ZalConfig...");
    default:
      return {};
  }
}

const IconResource& MainIcon() {
  static const IconResource icon{
      IDR_MAINFRAME,
      {":/icons/zalconfig-16.png", ":/icons/zalconfig-32.png", ":/icons/zalconfig-48.png"}};
  return icon;
}

}  // namespace zal
