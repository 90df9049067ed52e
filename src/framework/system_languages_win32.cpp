#include <windows.h>

#include "framework/ui_language.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

// LANGUAGE from the process's environment; empty when it is unset.
std::string LanguageVariable() {
  const DWORD size = GetEnvironmentVariableW(L"LANGUAGE", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(L"LANGUAGE", value.data(), size));
  return NarrowToUtf8(value);
}

}  // namespace

std::vector<std::string> SystemLanguages() {
  // LANGUAGE first, as gettext's programs take it on Windows too: it picks a language the
  // system's own settings do not offer (Wine knows none for the tests' pseudo-language).
  if (const std::string list = LanguageVariable(); !list.empty()) return LanguagesFromList(list);
  // The language of the user interface, which Wine takes from LANG where the C library has
  // that locale.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID lcid = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
  return LanguagesFromTag(NarrowToUtf8(name));
}

}  // namespace zal
