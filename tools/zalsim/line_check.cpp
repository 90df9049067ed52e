#include "line_check.h"

#include <utility>

namespace zal::sim {
namespace {

struct Flag {
  tcflag_t termios::*field;
  tcflag_t bit;
  const char* name;
};

// Settings that change or swallow bytes on their way through the terminal. IXON would eat
// XON/XOFF bytes from the device's answers, PARMRK would double every FF byte.
constexpr Flag kMustBeOff[] = {
    {&termios::c_oflag, OPOST, "OPOST"},   {&termios::c_iflag, ICRNL, "ICRNL"},
    {&termios::c_iflag, INLCR, "INLCR"},   {&termios::c_iflag, IGNCR, "IGNCR"},
    {&termios::c_iflag, ISTRIP, "ISTRIP"}, {&termios::c_iflag, IXON, "IXON"},
    {&termios::c_iflag, PARMRK, "PARMRK"}, {&termios::c_lflag, ICANON, "ICANON"},
    {&termios::c_lflag, ECHO, "ECHO"},     {&termios::c_lflag, ISIG, "ISIG"},
    {&termios::c_cflag, PARENB, "PARENB"}, {&termios::c_cflag, CSTOPB, "CSTOPB"},
};

const char* SpeedName(speed_t speed) {
  constexpr std::pair<speed_t, const char*> kSpeeds[] = {
      {B0, "0"},         {B300, "300"},       {B1200, "1200"},     {B2400, "2400"},
      {B4800, "4800"},   {B9600, "9600"},     {B19200, "19200"},   {B38400, "38400"},
      {B57600, "57600"}, {B115200, "115200"}, {B230400, "230400"},
  };
  for (const auto& [value, name] : kSpeeds)
    if (value == speed) return name;
  return "an unusual speed of";
}

void Add(std::string& problems, const std::string& what) {
  if (!problems.empty()) problems += ", ";
  problems += what;
}

}  // namespace

Result<void> CheckLineSettings(const termios& line) {
  std::string problems;
  // glibc keeps one speed for both directions in c_cflag.
  const speed_t speed = ::cfgetospeed(&line);
  if (speed != B9600) Add(problems, std::string(SpeedName(speed)) + " bit/s");
  if ((line.c_cflag & CSIZE) != CS8) Add(problems, "fewer than 8 data bits");
  for (const Flag& f : kMustBeOff)
    if (line.*f.field & f.bit) Add(problems, f.name);
  if (problems.empty()) return {};
  return BadInput(problems);
}

}  // namespace zal::sim
