/*
 * Puts a termios into the link's raw 9600 bit/s mode, and checks a read-back structure against the
 * same masks.
 */
#include "platform/serial/line_settings_posix.h"

namespace zal {
namespace {
constexpr tcflag_t kInputOff =
    IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK;
constexpr tcflag_t kLocalOff = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
constexpr tcflag_t kControlOff = CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL;
constexpr tcflag_t kControlOn = CS8 | CREAD | CLOCAL;
}  // namespace

void ApplyZalLineSettings(termios& t) {
  ::cfmakeraw(&t);
  t.c_iflag &= ~kInputOff;
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~kLocalOff;
  t.c_cflag &= ~kControlOff;
  t.c_cflag |= kControlOn;
  // With VMIN and VTIME both zero, read returns at once with whatever has arrived, even nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
}

bool HasZalLineSettings(const termios& t) {
  // CSIZE is left out of the cleared-bit test because CS8 sets bits inside it; the size field is
  // compared whole instead.
  return (t.c_iflag & kInputOff) == 0 && (t.c_oflag & OPOST) == 0 && (t.c_lflag & kLocalOff) == 0 &&
         (t.c_cflag & (kControlOff & ~CSIZE)) == 0 && (t.c_cflag & CSIZE) == CS8 &&
         (t.c_cflag & kControlOn) == kControlOn && t.c_cc[VMIN] == 0 && t.c_cc[VTIME] == 0 &&
         ::cfgetispeed(&t) == B9600 && ::cfgetospeed(&t) == B9600;
}

}  // namespace zal
