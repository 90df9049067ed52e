// SaveFileDurably with the system's own calls: a file is on disk only once it and its
// folder have been flushed, which the standard library cannot ask for.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backup_store.h"

namespace zalctl {

std::string SaveFileDurably(const std::string& folder, const std::string& name,
                            const std::string& contents) {
  std::string temp = folder + "/." + name + ".XXXXXX";
  const auto failed = [&](const std::string& what, int error) {
    ::unlink(temp.c_str());
    return what + " in " + folder + ": " + std::strerror(error);
  };
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a file in " + folder + ": " + std::strerror(errno);
  int error = 0;  // mkostemp made it readable by its owner only, as a state file is
  for (std::size_t done = 0; !error && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    else if (n == 0) error = ENOSPC;
    else done += static_cast<std::size_t>(n);
  }
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) return failed("cannot write the backup", error);
  // A link, not a rename, so that an existing backup of that name is never replaced.
  if (::link(temp.c_str(), (folder + "/" + name).c_str()) != 0)
    return failed("cannot name the backup " + name, errno);
  ::unlink(temp.c_str());
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    if (error) return "cannot flush " + folder + ": " + std::strerror(error);
  }
  return "";
}

}  // namespace zalctl
