#include "platform/serial/own_terminal_posix.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <initializer_list>

namespace zal {

bool IsOwnTerminal(dev_t device) {
  if (device == makedev(5, 0)) return true;  // /dev/tty: whatever the controlling terminal is
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device && ::isatty(fd))
      return true;
  }
  return false;
}

bool IsControllingTerminal(int fd) {
  // TIOCGSID answers only for the caller's own controlling terminal (ENOTTY otherwise, and
  // for every file that is no terminal); the session it names is then the caller's. Asking
  // the open file costs one call, where reading tty_nr from /proc/self/stat costs three and
  // is done at every open of the port.
  pid_t session = 0;
  return ::ioctl(fd, TIOCGSID, &session) == 0 && session == ::getsid(0);
}

}  // namespace zal
