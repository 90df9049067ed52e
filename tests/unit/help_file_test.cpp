// Where the manual is looked for: beside the executable first, then where it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/help_file.h"
#include "support/temp_dir.h"

namespace zal {
namespace {

namespace fs = std::filesystem;

TEST(FindHelpFile, BesideTheExecutableThenWhereItIsInstalled) {
  const struct {
    const char* what;
    std::vector<std::string> files;  // a name ending in '/' is made a directory
    std::string expected;            // relative to the scratch directory; empty: none
  } cases[] = {
      {"beside the executable", {"bin/ZalConfig.html"}, "bin/ZalConfig.html"},
      {"installed", {"share/zalconfig/ZalConfig.html"}, "share/zalconfig/ZalConfig.html"},
      {"beside wins",
       {"bin/ZalConfig.html", "share/zalconfig/ZalConfig.html"},
       "bin/ZalConfig.html"},
      {"missing", {}, ""},
      {"other name", {"bin/Other.html"}, ""},
      {"directory of that name", {"bin/ZalConfig.html/"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempDir dir;
    fs::create_directories(dir / "bin");
    for (const std::string& f : c.files) {
      if (f.ends_with('/')) {
        fs::create_directories(dir / f);
        continue;
      }
      fs::create_directories((dir / f).parent_path());
      test::WriteFile(dir / f, "<html></html>");
    }
    const auto found = FindHelpFile((dir / "bin/ZalConfig").string(), "ZalConfig.html");
    if (c.expected.empty()) {
      EXPECT_FALSE(found) << *found;
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, (dir / c.expected).lexically_normal().string());
    }
  }
}

}  // namespace
}  // namespace zal
