#include <windows.h>

#include "framework/ui_language.h"
#include "platform/system/text_win32.h"

namespace zal {

std::vector<std::string> SystemLanguages() {
  // The language of the user interface, which Wine takes from LANG.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID lcid = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
  return LanguagesFromTag(NarrowToUtf8(name));
}

}  // namespace zal
