#include "platform/serial/own_terminal_posix.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zal {
namespace {

// The controlling terminal from /proc/self/stat (its seventh field, tty_nr, in the
// kernel's own encoding of major and minor); false when there is none or it cannot be told.
bool IsControllingTerminal(dev_t device) {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  // The command name in parentheses may hold blanks; the fields after it do not.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  long long ppid = 0, pgrp = 0, session = 0;
  unsigned long long tty = 0;
  if (!(fields >> state >> ppid >> pgrp >> session >> tty) || tty == 0) return false;
  const unsigned int ttyMajor = (tty >> 8) & 0xfff;
  const unsigned int ttyMinor = (tty & 0xff) | ((tty >> 12) & 0xfff00);
  return major(device) == ttyMajor && minor(device) == ttyMinor;
}

}  // namespace

bool IsOwnTerminal(dev_t device) {
  if (device == makedev(5, 0)) return true;  // /dev/tty: whatever the controlling terminal is
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device && ::isatty(fd))
      return true;
  }
  return IsControllingTerminal(device);
}

}  // namespace zal
