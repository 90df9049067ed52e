// The Win32 dialogs' texts that another program cannot read under Wine, in the tests'
// pseudo-language: the items the main dialog adds to its system menu (Wine keeps a window's
// menus to its own process) and what the dialogs tell a screen reader (Wine's property
// service keeps nothing). The pseudo-language has no ASCII letter of its own, so a text
// that shows one, besides the COM names the program puts in, was not looked up.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "config/core_services.h"
#include "config/port_setting.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/config_dialog.h"
#include "dialogs/resource.h"
#include "framework/translation.h"
#include "framework/ui_language.h"
#include "framework/win32/accessible_annotations.h"
#include "platform/system/executable_path.h"
#include "platform/system/result.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

// The pseudo-language in use for one test, from the catalogue the build puts beside the tests.
class PseudoLanguage {
 public:
  PseudoLanguage() {
    const std::optional<std::string> path =
        FindCatalogue(RunningExecutablePath(), "zalconfig", {"qps"});
    Result<MessageCatalogue> catalogue =
        path ? MessageCatalogue::FromFile(*path) : BadInput("no catalogue");
    found = catalogue.ok();
    if (found) UseCatalogue(std::move(catalogue).value());
  }
  ~PseudoLanguage() { UseCatalogue(MessageCatalogue()); }
  PseudoLanguage(const PseudoLanguage&) = delete;
  PseudoLanguage& operator=(const PseudoLanguage&) = delete;
  bool found = false;
};

bool LookedUp(const std::string& text) {
  static const std::regex inserted(R"(\\\\\.\\COM\d|COM\d)");
  static const std::regex letter("[A-Za-z]");
  return !text.empty() && !std::regex_search(std::regex_replace(text, inserted, ""), letter);
}

std::string MenuText(HMENU menu, unsigned id) {
  wchar_t text[256] = {};
  if (GetMenuStringW(menu, id, text, 256, MF_BYCOMMAND) == 0) return {};
  return NarrowToUtf8(text);
}

TEST(Win32Translated, TheMainDialogsSystemMenuItemsAndScreenReaderWords) {
  const PseudoLanguage pseudo;
  ASSERT_TRUE(pseudo.found) << "the build puts locale/qps beside the tests (zal_pseudo_catalogue)";
  CPortSetting port;
  CoreServices services(port);
  std::vector<std::string> spoken;
  RecordAnnotations(
      [&](void*, AccessibleText, const std::string& text) { spoken.push_back(text); });
  std::map<unsigned, std::string> items;
  {
    CConfigDialog dialog(services);
    ASSERT_TRUE(dialog.Create(CConfigDialog::IDD)) << "the dialog could not be created";
    HMENU menu = GetSystemMenu(static_cast<::HWND>(dialog.GetSafeHwnd()), FALSE);
    ASSERT_NE(menu, nullptr);
    for (unsigned id : {IDM_SAVE_TO_FILE, IDM_OPEN_FILE, IDM_OPEN_BACKUP, IDM_ABOUTBOX})
      items[id] = MenuText(menu, id);
  }
  {
    CComSetupDialog setup(services);
    EXPECT_TRUE(setup.Create(CComSetupDialog::IDD)) << "Communication Setup could not be created";
  }
  RecordAnnotations({});
  for (const auto& [id, text] : items)
    EXPECT_TRUE(LookedUp(text)) << "menu item " << id << ": " << text;
  // The eleven fields' descriptions, the on-time's name and Communication Setup's six.
  EXPECT_GE(spoken.size(), 18u);
  for (const std::string& text : spoken) EXPECT_TRUE(LookedUp(text)) << text;
}

}  // namespace
}  // namespace zal
