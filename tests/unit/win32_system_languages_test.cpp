// The user's languages on Windows: LANGUAGE, where set, before the language of the user
// interface (which the Wine tests of the program set through LANG).
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/ui_language.h"

namespace zal {
namespace {

// Sets LANGUAGE for one case (nullptr: unset) and gives back what the process had.
class LanguageVariable {
 public:
  explicit LanguageVariable(const wchar_t* value) {
    wchar_t saved[256];
    const DWORD size = GetEnvironmentVariableW(L"LANGUAGE", saved, 256);
    if (size > 0 && size < 256) m_saved = saved;
    SetEnvironmentVariableW(L"LANGUAGE", value);
  }
  ~LanguageVariable() {
    SetEnvironmentVariableW(L"LANGUAGE", m_saved ? m_saved->c_str() : nullptr);
  }
  LanguageVariable(const LanguageVariable&) = delete;
  LanguageVariable& operator=(const LanguageVariable&) = delete;

 private:
  std::optional<std::wstring> m_saved;
};

TEST(Win32SystemLanguages, LanguageVariableComesBeforeTheUserInterfacesLanguage) {
  const struct {
    const wchar_t* value;
    std::vector<std::string> expected;
  } cases[] = {
      {L"qps", {"qps"}},
      {L"fr:de_AT", {"fr", "de_AT", "de"}},
      {L"de_DE.UTF-8", {"de_DE", "de"}},
      {L"de:en:fr", {"de"}},  // English ends the list
      {L"en_GB", {}},         // English wanted: no catalogue
  };
  for (const auto& c : cases) {
    const LanguageVariable set(c.value);
    EXPECT_EQ(SystemLanguages(), c.expected) << testing::PrintToString(std::wstring(c.value));
  }
}

}  // namespace
}  // namespace zal
