// The rule of the configuration text as one table, run by every reader of it: the core's
// parser, zalctl's configuration files and zalsim's state file. Each accepted text sets
// ShutdownDelay to 60000; a refused one is refused on `line` with `says` in the message.
#pragma once

#include <string>
#include <vector>

namespace zal::test {

struct TextRuleCase {
  const char* what;
  std::string text;
  int line;          ///< 0: accepted
  const char* says;  ///< refused: a part of the message after "<file>, line <n>: "
};

inline const std::vector<TextRuleCase>& TextRuleCases() {
  static const std::vector<TextRuleCase> cases = {
      {"LF line ends", "[ZAL]\nShutdownDelay=60000\n", 0, ""},
      {"CRLF line ends", "[ZAL]\r\nShutdownDelay=60000\r\n", 0, ""},
      {"a byte order mark at the start", "\xEF\xBB\xBF[ZAL]\nShutdownDelay=60000\n", 0, ""},
      {"comments and blank lines anywhere",
       "; saved by hand\n# second comment\n\n[ZAL]\n  ; indented\n\t\nShutdownDelay=60000\n\n", 0,
       ""},
      {"case and blanks around names", "[ zal ]\n  shutdowndelay = 60000 \t\n", 0, ""},
      {"no line end after the last line", "[ZAL]\nShutdownDelay=60000", 0, ""},
      {"another section", "[ZAL]\nShutdownDelay=60000\n[Com]\nComNum=2\n", 3,
       "unknown section [Com]; the file has one section, [ZAL]"},
      {"an unknown key", "[ZAL]\nShutdownDelay=60000\r\nColour=red\r\n", 3, "unknown key 'Colour'"},
      {"an entry before the section", "ShutdownDelay=60000\n[ZAL]\n", 1,
       "comes before the [ZAL] section header"},
      {"a byte order mark after the start", "[ZAL]\n\xEF\xBB\xBFShutdownDelay=60000\n", 2,
       "unknown key"},
      {"a comment after a value", "[ZAL]\nShutdownDelay=60000 ; a minute\n", 2,
       "not a whole number in device units; ShutdownDelay takes 0 to 4294967295 ms"},
      {"a value beyond the width", "[ZAL]\nTurnOnSettle=65536\n", 2,
       "TurnOnSettle=65536: too large; TurnOnSettle takes 0 to 65535 ms"},
      {"a key given twice", "[ZAL]\nShutdownDelay=1\nshutdowndelay=60000\n", 3,
       "ShutdownDelay given twice (first on line 2)"},
  };
  return cases;
}

}  // namespace zal::test
