// The line ends of the files and the output that a Windows user opens in Notepad.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/text.h"

namespace zal {
namespace {

struct LineEndCase {
  const char* what;
  std::string text;
  std::string crlf;
};

const LineEndCase kCases[] = {
    {"LF", "[ZAL]\nBeepTime=5000\n", "[ZAL]\r\nBeepTime=5000\r\n"},
    {"already CR LF", "[ZAL]\r\nBeepTime=5000\r\n", "[ZAL]\r\nBeepTime=5000\r\n"},
    {"mixed", "[ZAL]\r\nBeepTime=5000\nAux=3\r\n", "[ZAL]\r\nBeepTime=5000\r\nAux=3\r\n"},
    {"blank lines", "\n\n[ZAL]\n\r\n", "\r\n\r\n[ZAL]\r\n\r\n"},
    {"a lone CR stays", "a\rb\n", "a\rb\r\n"},
    {"CR CR LF keeps its first CR", "a\r\r\n", "a\r\r\n"},
    {"no line end", "[ZAL]", "[ZAL]"},
    {"empty", "", ""},
};

TEST(LineEnds, EveryLineFeedGetsOneCarriageReturn) {
  for (const LineEndCase& c : kCases) {
    EXPECT_EQ(WithCrLf(c.text), c.crlf) << c.what;
    EXPECT_EQ(WithCrLf(c.crlf), c.crlf) << c.what << ", converted twice";
  }
}

TEST(LineEnds, TheSystemsOwn) {
  for (const LineEndCase& c : kCases) {
#ifdef _WIN32
    EXPECT_EQ(WithSystemLineEnds(c.text), c.crlf) << c.what;
#else
    EXPECT_EQ(WithSystemLineEnds(c.text), c.text) << c.what;
#endif
  }
}

}  // namespace
}  // namespace zal
