// The configuration the program saves: its comment lines, the values in device units, and
// the line ends of the system's editor.
#include <gtest/gtest.h>

#include "config/config_text.h"
#include "config/saved_configuration.h"
#include "platform/system/text.h"

namespace zal {
namespace {

TEST(SavedConfiguration, CommentsThenTheTextInDeviceUnitsReadBackWithEitherLineEnds) {
  SavedConfigurationNotes notes{"ZalConfig", "2026-12-17T14:50:03.123456Z", 9};
  ParameterValues values = kDefaultValues;
  values[0] = 60000;
  const std::string lf = FormatSavedConfiguration(values, notes);
  EXPECT_TRUE(lf.starts_with(
      "; ZAL configuration saved by ZalConfig\n; Saved: 2026-12-17T14:50:03.123456Z\n"
      "; Firmware: 9\n[ZAL]\nFirmwareRev=9\nShutdownDelay=60000\n"))
      << lf;
  const std::string crlf = WithCrLf(lf);  // what the program saves on Windows
  EXPECT_TRUE(crlf.starts_with("; ZAL configuration saved by ZalConfig\r\n; Saved: ")) << crlf;
  EXPECT_TRUE(crlf.ends_with("\r\nBootTime=240000\r\n")) << crlf;
  EXPECT_EQ(crlf.find("\n\n"), std::string::npos);
  EXPECT_EQ(crlf.size(), lf.size() + 17);  // one CR for each of the 17 lines

  // Either way the core's reader takes it back whole.
  for (const std::string& text : {lf, crlf}) {
    const auto parsed = ParseConfigText(text, "saved.ini");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().Over({}), values);
    EXPECT_EQ(parsed.value().firmwareRev, std::optional<std::uint8_t>(9));
  }
}

TEST(SavedConfiguration, WithoutARevisionReadItSaysSoAndHasNoFirmwareLine) {
  const std::string text =
      FormatSavedConfiguration(kDefaultValues, {"ZalConfig", "t", std::nullopt});
  EXPECT_NE(text.find("; Firmware: not read\n[ZAL]\nShutdownDelay="), std::string::npos) << text;
  EXPECT_EQ(text.find("FirmwareRev"), std::string::npos) << text;
}

}  // namespace
}  // namespace zal
