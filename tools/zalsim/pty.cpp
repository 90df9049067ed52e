/*
 * Opens a pseudo-terminal pair in the POSIX order: posix_openpt, grantpt and unlockpt, ptsname_r,
 * then open the slave. The master is made non-blocking, and both descriptors and the slave's path
 * are kept until Close, or until a move hands them on. Each failure comes back as text with the
 * errno message, and the master is closed again if a later step fails. PointLink and RemoveLink
 * keep a symbolic link to the slave path.
 */
#include "pty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zal::sim {
namespace {

// Reads errno when called, so each error text is built before the close or unlink that follows
// could change errno.
std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<std::string> PseudoTerminal::Open() {
  Close();
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return Failure("cannot open a pseudo-terminal (posix_openpt)");
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::string error = Failure("cannot unlock the pseudo-terminal");
    ::close(master);
    return error;
  }
  char name[128];
  if (::ptsname_r(master, name, sizeof name) != 0) {
    std::string error = Failure("cannot name the pseudo-terminal's slave");
    ::close(master);
    return error;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    std::string error = Failure("cannot open the pseudo-terminal's slave");
    ::close(master);
    return error;
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  master_ = master;
  slave_ = slave;
  slavePath_ = name;
  return std::nullopt;
}

PseudoTerminal& PseudoTerminal::operator=(PseudoTerminal&& other) noexcept {
  if (this != &other) {
    Close();
    master_ = std::exchange(other.master_, -1);
    slave_ = std::exchange(other.slave_, -1);
    slavePath_ = std::move(other.slavePath_);
    // A moved-from string need not be empty, so clearing it keeps the other's slavePath in step
    // with its closed descriptors.
    other.slavePath_.clear();
  }
  return *this;
}

void PseudoTerminal::Close() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
  slavePath_.clear();
}

std::optional<termios> PseudoTerminal::LineSettings() const {
  termios t{};
  // On Linux the master reports the slave's settings.
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) return std::nullopt;
  return t;
}

std::optional<std::string> PointLink(const std::string& link, const std::string& target) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
    return link + " exists and is not a symbolic link; not replacing it";
  // A new link beside the old one, renamed over it: the name never goes missing.
  const std::string temp = link + ".new" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  // A temp name left over from an earlier process with the same pid was unlinked just above,
  // because symlink refuses a name that exists.
  if (::symlink(target.c_str(), temp.c_str()) != 0)
    return Failure(("cannot create the link " + link).c_str());
  if (::rename(temp.c_str(), link.c_str()) != 0) {
    std::string error = Failure(("cannot create the link " + link).c_str());
    ::unlink(temp.c_str());
    return error;
  }
  return std::nullopt;
}

void RemoveLink(const std::string& link, const std::string& target) {
  char buffer[4096];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  // readlink does not terminate the buffer, so only its n bytes are compared. A missing link, or
  // one now pointing elsewhere, is left alone.
  if (n > 0 && std::string(buffer, static_cast<std::size_t>(n)) == target) ::unlink(link.c_str());
}

}  // namespace zal::sim
