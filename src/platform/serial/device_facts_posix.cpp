// What a POSIX system tells about a device that did not open: its mode and group, who
// holds it (/proc/locks, /proc/PID/fd), the serial devices there are.
#include "platform/serial/device_facts.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zal {
namespace {

std::string ModeText(mode_t m) {
  std::string s = S_ISCHR(m) ? "c" : S_ISDIR(m) ? "d" : S_ISREG(m) ? "-" : "?";
  const char* rwx = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) s += (m & (0400 >> i)) ? rwx[i] : '-';
  return s;
}

// The processes that hold a flock on the file (st_dev, st_ino), from /proc/locks: each line
// is "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE START END", major and minor in hex.
std::vector<int> LockHolders(dev_t dev, ino_t ino) {
  std::vector<int> pids;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream in(line);
    std::string number, kind, mode, access, pid, where;
    in >> number >> kind;
    if (kind == "->") in >> kind;  // a waiter, shown under the holder
    in >> mode >> access >> pid >> where;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (kind != "FLOCK" || std::sscanf(where.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3)
      continue;
    if (major == ::major(dev) && minor == ::minor(dev) && inode == ino)
      pids.push_back(std::atoi(pid.c_str()));
  }
  return pids;
}

std::string CommandOf(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string command;
  std::getline(comm, command);
  return command.empty() ? "?" : command;
}

// The process ids under /proc, but this process's own; nullopt when /proc cannot be read.
std::optional<std::vector<int>> OtherProcesses() {
  DIR* proc = ::opendir("/proc");
  if (!proc) return std::nullopt;
  std::vector<int> pids;
  const int self = static_cast<int>(::getpid());
  while (const dirent* e = ::readdir(proc)) {
    const char* n = e->d_name;
    if (*n && std::all_of(n, n + std::strlen(n), [](char c) { return c >= '0' && c <= '9'; }))
      if (const int pid = std::atoi(n); pid != self) pids.push_back(pid);
  }
  ::closedir(proc);
  std::ranges::sort(pids);
  return pids;
}

std::vector<ProcessInfo> Holders(dev_t rdev, bool& complete) {
  std::vector<ProcessInfo> out;
  const std::optional<std::vector<int>> pids = OtherProcesses();
  complete = pids.has_value();
  for (int pid : pids.value_or(std::vector<int>{})) {
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = ::opendir(fdDir.c_str());
    if (!fds) {
      if (errno == EACCES) complete = false;
      continue;
    }
    bool holds = false;
    while (const dirent* f = ::readdir(fds)) {
      if (f->d_name[0] == '.') continue;
      struct stat st {};
      if (::stat((fdDir + "/" + f->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
          st.st_rdev == rdev) {
        holds = true;
        break;
      }
    }
    ::closedir(fds);
    if (holds) out.push_back({pid, CommandOf(pid)});
  }
  return out;
}

}  // namespace

DeviceFacts GatherFacts(const OpenError& error, const std::string& profilePath,
                        const SystemRoots& roots, TextLookUp lookUp) {
  DeviceFacts f;
  f.profilePath = profilePath;
  if (const passwd* pw = ::getpwuid(::geteuid()))
    f.user = pw->pw_name;
  else
    f.user = "uid " + std::to_string(::geteuid());

  if (error.failure == OpenFailure::NoSuchDevice)
    f.serialDevices = SerialDeviceLines(FindSerialDevices(roots), lookUp);
  struct stat st {};
  if (error.device.empty() || ::stat(error.device.c_str(), &st) != 0) return f;
  f.mode = ModeText(st.st_mode);

  if (error.failure == OpenFailure::PermissionDenied) {
    f.groupGrantsAccess = (st.st_mode & 060) == 060;
    if (const group* gr = ::getgrgid(st.st_gid)) {
      f.group = gr->gr_name;
      for (char** m = gr->gr_mem; m && *m; ++m)
        if (f.user == *m) f.memberOfGroup = true;
    } else {
      f.group = std::to_string(st.st_gid);
    }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_gid == st.st_gid)
      f.memberOfGroup = true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0 && ::getgroups(n, groups.data()) == n)
      f.groupInSession = std::ranges::find(groups, st.st_gid) != groups.end();
    if (::getegid() == st.st_gid) f.groupInSession = true;
  }
  if (error.failure == OpenFailure::Busy && S_ISCHR(st.st_mode)) {
    // The lock names the one process that holds the port; without a lock (another user's
    // program with exclusive use), every process that has it open is a suspect.
    for (int pid : LockHolders(st.st_dev, st.st_ino)) f.holders.push_back({pid, CommandOf(pid)});
    f.holdersLock = !f.holders.empty();
    if (f.holders.empty()) f.holders = Holders(st.st_rdev, f.holdersComplete);
  }
  if (error.failure == OpenFailure::Busy) f.modemManager = ModemManagerRunning();
  return f;
}

std::vector<int> ProcessesNamed(const std::string& command) {
  std::vector<int> out;
  for (int pid : OtherProcesses().value_or(std::vector<int>{}))
    if (CommandOf(pid) == command) out.push_back(pid);
  return out;
}

bool ModemManagerRunning() { return !ProcessesNamed("ModemManager").empty(); }

}  // namespace zal
