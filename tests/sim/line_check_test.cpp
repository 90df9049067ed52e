/*
 * Tests CheckLineSettings, which looks at a termios and reports each setting that keeps it from
 * being a raw 9600 8N1 line. An empty report means the line is acceptable. Both the line that
 * ApplyZalLineSettings builds and a cfmakeraw line at 9600 pass. A single change away from that
 * raw line is reported by its own name alone, and several changes at once come back in one
 * comma-separated list.
 */
#include "line_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/serial/line_settings_posix.h"
#include "support/error_words.h"

namespace zal::sim {
namespace {

// cfmakeraw turns off input and output processing, echo, canonical mode and signals, and sets 8
// data bits without parity, so a case built on this line has only its own change wrong.
termios Raw9600() {
  termios t{};
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, B9600);
  return t;
}

TEST(LineCheck, AcceptsTheLineThatThePortSetsUp) {
  termios t{};
  ApplyZalLineSettings(t);
  // An empty string means no problem was reported.
  EXPECT_EQ(zal::test::Words(CheckLineSettings(t)), "");
  EXPECT_EQ(zal::test::Words(CheckLineSettings(Raw9600())), "");
}

TEST(LineCheck, NamesEverySettingThatADeviceCouldNotHear) {
  struct Case {
    const char* problem;
    std::function<void(termios&)> change;
  } cases[] = {
      {"38400 bit/s", [](termios& t) { ::cfsetspeed(&t, B38400); }},
      {"4800 bit/s", [](termios& t) { ::cfsetspeed(&t, B4800); }},
      {"fewer than 8 data bits", [](termios& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7; }},
      {"PARENB", [](termios& t) { t.c_cflag |= PARENB; }},
      {"CSTOPB", [](termios& t) { t.c_cflag |= CSTOPB; }},
      {"OPOST", [](termios& t) { t.c_oflag |= OPOST; }},
      {"ICRNL", [](termios& t) { t.c_iflag |= ICRNL; }},
      {"INLCR", [](termios& t) { t.c_iflag |= INLCR; }},
      {"IGNCR", [](termios& t) { t.c_iflag |= IGNCR; }},
      {"ISTRIP", [](termios& t) { t.c_iflag |= ISTRIP; }},
      {"IXON", [](termios& t) { t.c_iflag |= IXON; }},
      {"PARMRK", [](termios& t) { t.c_iflag |= PARMRK; }},
      {"ICANON", [](termios& t) { t.c_lflag |= ICANON; }},
      {"ECHO", [](termios& t) { t.c_lflag |= ECHO; }},
      {"ISIG", [](termios& t) { t.c_lflag |= ISIG; }},
  };
  // Each case starts from a fresh line, so earlier changes cannot pile up into extra problems.
  for (const Case& c : cases) {
    termios t = Raw9600();
    c.change(t);
    // The match is exact, so a problem reported beyond the expected one, or none at all, fails the
    // case.
    EXPECT_EQ(zal::test::Words(CheckLineSettings(t)), c.problem);
  }
}

TEST(LineCheck, ListsSeveralProblemsTogether) {
  termios t = Raw9600();
  ::cfsetspeed(&t, B19200);
  t.c_lflag |= ECHO | ICANON;
  // Three problems give one list joined by ", ", here with the speed first.
  EXPECT_EQ(zal::test::Words(CheckLineSettings(t)), "19200 bit/s, ICANON, ECHO");
}

}  // namespace
}  // namespace zal::sim
