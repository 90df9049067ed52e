// The configuration file: what read prints is what write and verify take.
#include <gtest/gtest.h>

#include "config/device_parameters.h"
#include "config/config_text.h"

namespace zalctl {
namespace {

// On a parse error the failure is recorded and an empty ConfigText is returned, so the test goes
// on and its later checks report what is missing.
zal::ConfigText Parsed(std::string_view text) {
  auto r = zal::ParseConfigText(text, "f.ini");
  if (!r.ok()) ADD_FAILURE() << r.error().words;
  return r.ok() ? r.value() : zal::ConfigText{};
}

TEST(ConfigFile, TheDefaultsPrintAsTheDocumentedFile) {
  const zal::ParameterValues defaults = ValuesOf(zal::CDeviceParameters{});
  // With a revision the header is followed by FirmwareRev and then each parameter's key and
  // default, one per line; with std::nullopt no FirmwareRev line is written at all.
  EXPECT_EQ(zal::FormatConfigText(defaults, 7),
            "[ZAL]\nFirmwareRev=7\nShutdownDelay=120000\nTurnOnSettle=1000\nTurnOffSettle=10000\n"
            "ShortPress=1000\nLongPress=4000\nLowBattSettle=10000\nLowBattLevel=70\nAux=1\n"
            "BeepTime=10000\nOnTimeLimit=900000\nMinOffTime=5000\nBootTime=240000\n");
  EXPECT_EQ(zal::FormatConfigText(defaults, std::nullopt).find("FirmwareRev"), std::string::npos);
}

TEST(ConfigFile, WhatReadPrintsReadsBackWhole) {
  zal::CDeviceParameters p;
  // The largest values of a 32-bit, a 16-bit and an 8-bit field, and a zero, check that the
  // extremes of each width are printed and read back unchanged.
  p.m_dwShutdownDelay = 4294967295u;
  p.m_wTurnOnSettle = 65535;
  p.m_byAux = 255;
  p.m_wLowBattLevel = 0;
  const zal::ConfigText f = Parsed(zal::FormatConfigText(ValuesOf(p), 3));
  EXPECT_EQ(f.firmwareRev, 3);
  // Every parameter must come back present and equal to the value the table's getter reads from p.
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    SCOPED_TRACE(zal::Parameters()[i].key);
    ASSERT_TRUE(f.values[i]);
    EXPECT_EQ(*f.values[i], zal::Parameters()[i].get(p));
  }
}

TEST(ConfigFile, APartialFileNamesOnlyItsValues) {
  const zal::ConfigText f = Parsed(
      "\xEF\xBB\xBF; backup of the rack controller\r\n"
      "[zal]\r\n"
      "\r\n"
      "  shutdowndelay = 60000  \r\n"
      "# the threshold\r\n"
      "LowBattLevel=72\r\n");
  EXPECT_FALSE(f.firmwareRev);
  // Keys the file leaves out stay unset rather than taking defaults, so only ShutdownDelay and
  // LowBattLevel hold values.
  for (std::size_t i = 0; i < zal::kParameterCount; ++i) {
    const std::string_view key = zal::Parameters()[i].key;
    SCOPED_TRACE(key);
    if (key == "ShutdownDelay")
      EXPECT_EQ(f.values[i], 60000u);
    else if (key == "LowBattLevel")
      EXPECT_EQ(f.values[i], 72u);
    else
      EXPECT_FALSE(f.values[i]);
  }
  // A header alone and an empty text both parse to a file with no values.
  EXPECT_TRUE(Parsed("[ZAL]\n").Empty());
  EXPECT_TRUE(Parsed("").Empty());
  EXPECT_TRUE(f.NamesParameter());
  // A file giving only FirmwareRev names no parameter, because the revision is never written to
  // the device.
  EXPECT_FALSE(Parsed("[ZAL]\nFirmwareRev=3\n").NamesParameter())
      << "the revision is never written";
  EXPECT_FALSE(Parsed("; nothing\n").NamesParameter());
}

struct Bad {
  const char* text;
  const char* message;
};

TEST(ConfigFile, RefusesWithTheLineAndTheAllowedRange) {
  // Each message begins with the name passed to the parser and the line number; a repeated key is
  // matched without regard to case (longpress after LongPress) and points back to its first line,
  // and each range follows the field's width and unit.
  const Bad cases[] = {
      {"[ZAL]\nShutdownDelay 100\n",
       "f.ini, line 2: 'ShutdownDelay 100': expected KEY=VALUE, a [ZAL] header or a ';' comment"},
      {"[ZAL]\nShutdown=100\n",
       "f.ini, line 2: unknown key 'Shutdown'; the keys are FirmwareRev ShutdownDelay TurnOnSettle "
       "TurnOffSettle ShortPress LongPress LowBattSettle LowBattLevel Aux BeepTime OnTimeLimit "
       "MinOffTime BootTime"},
      {"[ZAL]\nLongPress=100\n\nlongpress=200\n",
       "f.ini, line 4: LongPress given twice (first on line 2)"},
      {"[ZAL]\nFirmwareRev=1\nFirmwareRev=2\n",
       "f.ini, line 3: FirmwareRev given twice (first on line 2)"},
      {"[ZAL]\nTurnOnSettle=65536\n",
       "f.ini, line 2: TurnOnSettle=65536: too large; TurnOnSettle takes 0 to 65535 ms"},
      {"[ZAL]\nAux=-1\n", "f.ini, line 2: Aux=-1: negative; Aux takes 0 to 255, without a unit"},
      {"[ZAL]\nShutdownDelay=120s\n",
       "f.ini, line 2: ShutdownDelay=120s: not a whole number in device units; ShutdownDelay "
       "takes 0 to 4294967295 ms"},
      {"[ZAL]\nLowBattLevel=7.2\n",
       "f.ini, line 2: LowBattLevel=7.2: not a whole number in device units; LowBattLevel takes "
       "0 to 65535 tenths of a volt"},
      {"[ZAL]\nBootTime=\n",
       "f.ini, line 2: BootTime=: no value; BootTime takes 0 to 4294967295 ms"},
      {"[ZAL]\nFirmwareRev=256\n",
       "f.ini, line 2: FirmwareRev=256: too large; FirmwareRev takes 0 to 255, without a unit"},
      {"ShutdownDelay=100\n",
       "f.ini, line 1: 'ShutdownDelay=100' comes before the [ZAL] section header"},
      {"[Com]\nComNum=2\n",
       "f.ini, line 1: unknown section [Com]; the file has one section, [ZAL]"},
      {"[ZAL\n", "f.ini, line 1: '[ZAL': a section header ends with ']'"},
      {"[ZAL]\nAux=1\n\n [ ZAL ] \nBootTime=1\n",
       "f.ini, line 4: a second [ZAL] header (the first is on line 1); the file has one section, "
       "[ZAL]"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = zal::ParseConfigText(c.text, "f.ini");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().words, c.message);
  }
}

}  // namespace
}  // namespace zalctl
