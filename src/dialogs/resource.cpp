/*
 * Maps the program's string ids to translated text, and builds the main icon's resource once, with
 * three image sizes, on first use.
 */
#include "dialogs/resource.h"

#include "framework/translation.h"

namespace zal {

std::string LoadResString(int nID) {
  switch (nID) {
    case IDS_ABOUTBOX: return Tr("&About ZalConfig...");
    case IDS_SAVE_TO_FILE: return Tr("Save to File...");
    case IDS_OPEN_FILE: return Tr("Open File...");
    case IDS_OPEN_BACKUP: return Tr("Open Backup...");
    // Any id outside this table yields an empty string.
    default: return {};
  }
}

const IconResource& MainIcon() {
  static const IconResource icon{
      IDR_MAINFRAME,
      {":/icons/zalconfig-16.png", ":/icons/zalconfig-32.png", ":/icons/zalconfig-48.png"}};
  return icon;
}

}  // namespace zal
