// The help viewer's command on Windows: the manual's file URL, and the association's command
// with the URL in its place.
#include <gtest/gtest.h>

#include "framework/win32/help_viewer.h"

namespace zal {
namespace {

TEST(Win32HelpUrl, IsAFileUrlWithWhatWouldEndItEncoded) {
  struct Case {
    const wchar_t* path;
    const wchar_t* url;
  };
  const Case cases[] = {
      {LR"(C:\Program Files\ZalConfig\ZalConfig.html)",
       L"file:///C:/Program%20Files/ZalConfig/ZalConfig.html"},
      {LR"(Z:\work\bin\ZalConfig.html)", L"file:///Z:/work/bin/ZalConfig.html"},
      // A '#', '%' or '?' in a folder's name would start the anchor, an escape or a query.
      {LR"(C:\C# 100%\why?\a.html)", L"file:///C:/C%23%20100%25/why%3F/a.html"},
      {LR"(C:\say "hi"\a.html)", L"file:///C:/say%20%22hi%22/a.html"},
      {LR"(\\server\share\a.html)", L"file://server/share/a.html"},
      {L"C:\\Gr\u00fc\u00dfe\\a.html", L"file:///C:/Gr\u00fc\u00dfe/a.html"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileUrl(c.path), c.url) << testing::PrintToString(std::wstring(c.path));
}

TEST(Win32HelpCommand, PutsTheUrlWhereTheAssociationWantsIt) {
  const std::wstring url = L"file:///C:/a.html#131174";
  struct Case {
    const wchar_t* command;
    const wchar_t* line;
  };
  const Case cases[] = {
      {LR"("C:\windows\system32\winebrowser.exe" "%1")",
       LR"("C:\windows\system32\winebrowser.exe" "file:///C:/a.html#131174")"},
      {LR"("C:\Edge\msedge.exe" --single-argument %1)",
       LR"("C:\Edge\msedge.exe" --single-argument file:///C:/a.html#131174)"},
      {LR"(browser.exe "%L" %*)", LR"(browser.exe "file:///C:/a.html#131174" )"},
      {LR"(browser.exe -osint -url "%l")",
       LR"(browser.exe -osint -url "file:///C:/a.html#131174")"},
      // No place for the URL: it comes last, quoted.
      {LR"("C:\browser.exe")", LR"("C:\browser.exe" "file:///C:/a.html#131174")"},
      // Other placeholders stay for the program to see.
      {LR"(b.exe %2 "%1")", LR"(b.exe %2 "file:///C:/a.html#131174")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OpenCommandLine(c.command, url), c.line)
        << testing::PrintToString(std::wstring(c.command));
}

}  // namespace
}  // namespace zal
