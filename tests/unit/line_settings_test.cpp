/*
 * Checks that ApplyZalLineSettings turns a termios full of unwanted settings into raw 9600 baud,
 * eight bits, no parity, one stop bit and no flow control, and that HasZalLineSettings rejects a
 * read-back in which any single one of those settings did not take. The ReadTimer tests trace the
 * read limits: a total of 1000 ms plus 50 ms per requested byte, and an interval of 1000 ms that
 * only starts with the first byte and never outlasts the total. WriteDeadline uses the same
 * constant-plus-per-byte sum.
 */
#include "platform/serial/line_settings_posix.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/serial/read_timer.h"

namespace zal {
namespace {

// A starting point that sets every flag the settings must clear, including seven bits with parity,
// two stop bits, hardware flow control, canonical echoing input, VMIN 1 and 38400 baud, so that
// each assertion below checks a real change.
termios Cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXANY | BRKINT | ISTRIP;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  t.c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 5;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

TEST(LineSettings, TurnAnyStartingPointInto9600EightNoneOneRaw) {
  termios t = Cooked();
  ApplyZalLineSettings(t);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // With VMIN and VTIME both zero, a read returns at once with whatever bytes are available
  // instead of blocking.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_TRUE(HasZalLineSettings(t));
}

TEST(LineSettings, ReadBackFindsEverySettingThatDidNotTake) {
  termios good = Cooked();
  ApplyZalLineSettings(good);
  // Each entry spoils exactly one setting of an otherwise good read-back, so a check that
  // overlooks any one setting fails under that setting's name.
  const std::vector<std::pair<const char*, void (*)(termios&)>> partial = {
      {"speed", [](termios& t) { cfsetospeed(&t, B19200); }},
      {"input speed", [](termios& t) { cfsetispeed(&t, B4800); }},
      {"seven bits", [](termios& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7; }},
      {"parity", [](termios& t) { t.c_cflag |= PARENB; }},
      {"two stop bits", [](termios& t) { t.c_cflag |= CSTOPB; }},
      {"hardware flow control", [](termios& t) { t.c_cflag |= CRTSCTS; }},
      {"receiver off", [](termios& t) { t.c_cflag &= ~CREAD; }},
      {"XON/XOFF", [](termios& t) { t.c_iflag |= IXOFF; }},
      {"CR translation", [](termios& t) { t.c_iflag |= ICRNL; }},
      {"output processing", [](termios& t) { t.c_oflag |= OPOST; }},
      {"canonical", [](termios& t) { t.c_lflag |= ICANON; }},
      {"VMIN", [](termios& t) { t.c_cc[VMIN] = 1; }},
      {"hang-up on close", [](termios& t) { t.c_cflag |= HUPCL; }},
  };
  for (const auto& [what, spoil] : partial) {
    // A fresh copy for each case, so spoiled settings never pile up across iterations.
    termios t = good;
    spoil(t);
    EXPECT_FALSE(HasZalLineSettings(t)) << what;
  }
}

using std::chrono::milliseconds;

TEST(ReadTimer, TotalLimitIsConstantPlusPerByte) {
  const SteadyTime t0{};
  // Two bytes: 1000 + 2 × 50 = 1100 ms, as the first assertion expects.
  const PortTimeouts timeouts;  // the device link's 1000 + 50 n, interval 1000
  ReadTimer timer(t0, 2, timeouts);
  EXPECT_EQ(timer.Remaining(t0), std::chrono::nanoseconds(milliseconds(1100)));
  // Remaining tests true while time is left and false from the limit on: 1099 ms still has time,
  // 1100 ms has none.
  EXPECT_TRUE(timer.Remaining(t0 + milliseconds(1099)));
  EXPECT_FALSE(timer.Remaining(t0 + milliseconds(1100)));
  EXPECT_EQ(timer.Expired(t0 + milliseconds(1100)), ReadEnd::TotalTimeout);
}

TEST(ReadTimer, IntervalStartsWithTheFirstByteAndNeverExtendsTheTotal) {
  const SteadyTime t0{};
  PortTimeouts timeouts;
  // Eight bytes: 1000 + 8 × 50 = 1400 ms.
  ReadTimer timer(t0, 8, timeouts);  // total 1400 ms
  EXPECT_TRUE(timer.Remaining(t0 + milliseconds(1200))) << "no interval before a byte";
  // A byte at 100 ms starts the interval, which then ends at 100 + 1000 = 1100 ms, before the 1400
  // ms total, so the interval is what expires.
  timer.OnBytes(t0 + milliseconds(100));
  EXPECT_TRUE(timer.Remaining(t0 + milliseconds(1099)));
  EXPECT_FALSE(timer.Remaining(t0 + milliseconds(1100)));
  EXPECT_EQ(timer.Expired(t0 + milliseconds(1100)), ReadEnd::IntervalTimeout);
  // A byte at 1000 ms would push the interval to 2000 ms, but the total still ends at 1400 ms,
  // leaving 400 ms.
  timer.OnBytes(t0 + milliseconds(1000));
  EXPECT_EQ(timer.Remaining(t0 + milliseconds(1000)), std::chrono::nanoseconds(milliseconds(400)));
  EXPECT_EQ(timer.Expired(t0 + milliseconds(1400)), ReadEnd::TotalTimeout);
}

TEST(ReadTimer, WriteDeadlineIsConstantPlusPerByte) {
  const SteadyTime t0{};
  // Four bytes: 1000 + 4 × 50 = 1200 ms.
  EXPECT_EQ(WriteDeadline(t0, 4, PortTimeouts{}) - t0, milliseconds(1200));
}

}  // namespace
}  // namespace zal
