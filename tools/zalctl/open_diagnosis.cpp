#include "open_diagnosis.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include "platform/win32_com_ports.h"
#include "platform/win32_text.h"
#else
#include <dirent.h>
#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#endif

namespace zalctl {
namespace {

std::string Join(const std::vector<std::string>& items, const std::string& indent) {
  std::string out;
  for (const auto& i : items) out += "\n" + indent + i;
  return out;
}

}  // namespace

#ifdef _WIN32

// Windows tells the COM ports it knows, and nothing about who holds one.
std::vector<std::string> ListSerialDevices() {
  std::vector<std::string> out;
  for (const zal::ComPortInfo& p : zal::ListComPorts())
    out.push_back(p.target.empty() ? p.name : p.name + " (" + p.target + ")");
  return out;
}

DeviceFacts GatherFacts(const zal::OpenError& error, const std::string& profilePath) {
  DeviceFacts f;
  f.profilePath = profilePath;
  f.windows = true;
  if (error.failure == zal::OpenFailure::NoSuchDevice) f.serialDevices = ListSerialDevices();
  return f;
}

#else

namespace {

std::vector<std::string> Glob(const char* pattern) {
  std::vector<std::string> out;
  glob_t g{};
  if (::glob(pattern, 0, nullptr, &g) == 0)
    for (std::size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
  ::globfree(&g);
  return out;
}

// A ttyS node exists for every possible 8250 port; sysfs tells which have a UART (type 0
// is none). Where sysfs does not tell, the node counts.
bool HasUart(const std::string& ttyS) {
  const std::string name = ttyS.substr(ttyS.rfind('/') + 1);
  std::ifstream in("/sys/class/tty/" + name + "/type");
  int type = -1;
  if (!(in >> type)) return true;
  return type != 0;
}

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

std::vector<ProcessInfo> Holders(dev_t rdev, bool& complete) {
  std::vector<ProcessInfo> out;
  complete = true;
  DIR* proc = ::opendir("/proc");
  if (!proc) {
    complete = false;
    return out;
  }
  const int self = static_cast<int>(::getpid());
  while (const dirent* e = ::readdir(proc)) {
    const char* n = e->d_name;
    if (!std::all_of(n, n + std::strlen(n), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int pid = std::atoi(n);
    if (pid == self) continue;
    const std::string fdDir = std::string("/proc/") + n + "/fd";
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
  ::closedir(proc);
  std::ranges::sort(out, {}, &ProcessInfo::pid);
  return out;
}

}  // namespace

std::vector<std::string> ListSerialDevices() {
  std::vector<std::string> out;
  for (const char* pattern : {"/dev/ttyUSB*", "/dev/ttyACM*"})
    for (auto& p : Glob(pattern)) out.push_back(p);
  for (auto& p : Glob("/dev/ttyS*"))
    if (HasUart(p)) out.push_back(p);
  for (auto& p : Glob("/dev/serial/by-id/*")) {
    char target[4096];
    const ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
    if (n > 0) {
      target[n] = 0;
      p += std::string(" -> ") + target;
    }
    out.push_back(p);
  }
  return out;
}

DeviceFacts GatherFacts(const zal::OpenError& error, const std::string& profilePath) {
  DeviceFacts f;
  f.profilePath = profilePath;
  if (const passwd* pw = ::getpwuid(::geteuid())) f.user = pw->pw_name;
  else f.user = "uid " + std::to_string(::geteuid());

  if (error.failure == zal::OpenFailure::NoSuchDevice) f.serialDevices = ListSerialDevices();
  struct stat st {};
  if (error.device.empty() || ::stat(error.device.c_str(), &st) != 0) return f;
  f.mode = ModeText(st.st_mode);

  if (error.failure == zal::OpenFailure::PermissionDenied) {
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
  if (error.failure == zal::OpenFailure::Busy && S_ISCHR(st.st_mode)) {
    // The lock names the one process that holds the port; without a lock (another user's
    // program with exclusive use), every process that has it open is a suspect.
    for (int pid : LockHolders(st.st_dev, st.st_ino)) f.holders.push_back({pid, CommandOf(pid)});
    f.holdersLock = !f.holders.empty();
    if (f.holders.empty()) f.holders = Holders(st.st_rdev, f.holdersComplete);
  }
  return f;
}

#endif

std::string ExplainOpenError(const PortTarget& port, const zal::OpenError& error,
                             const DeviceFacts& facts) {
  const std::string label = port.Label();
  const std::string& dev = error.device;
  switch (error.failure) {
    case zal::OpenFailure::NoSuchDevice: {
      std::string s;
      if (dev.empty()) {
        s = label + ": this port name stands for no device";
        if (port.fromProfile)
          s += "\n  ZalConfig's profile " + facts.profilePath + " chooses " + port.name +
               "; choose a port with --port, or in ZalConfig's Communication Setup";
      } else {
        s = label + ": no such device " + dev;
      }
      if (facts.serialDevices.empty()) {
#ifdef _WIN32
        s += "\n  Windows knows no COM ports: is the adapter plugged in, and its driver "
             "installed?";
#else
        s += "\n  No serial devices found (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*, "
             "/dev/serial/by-id/*): is the adapter plugged in?";
#endif
      } else {
        s += "\n  Serial devices on this system:" + Join(facts.serialDevices, "    ");
        s += "\n  Give one of them with --port";
      }
#ifdef _WIN32
      const char* example = "=COM7";
#else
      const char* example = "=/dev/ttyUSB0";
#endif
      if (!zal::IsDevicePath(port.name))
        s += "\n  " + port.name + " can stand for any device: add " + port.name + example +
             " (say) to the section [Ports] of " + facts.profilePath;
      return s;
    }
    case zal::OpenFailure::PermissionDenied: {
      std::string s = label + ": permission denied";
#ifdef _WIN32
      return s + "\n  Windows does not let this user use the port: ask the administrator";
#endif
      if (!facts.mode.empty()) s += " (" + dev + " is " + facts.mode;
      if (facts.group) s += ", group " + *facts.group;
      if (!facts.mode.empty()) s += ")";
      if (facts.group && facts.groupGrantsAccess) {
        if (facts.groupInSession)
          s += "\n  " + facts.user + " has the group " + *facts.group +
               " and is refused all the same: ask the administrator (an ACL or a security "
               "module may stand in the way)";
        else if (facts.memberOfGroup)
          s += "\n  " + facts.user + " is in the group " + *facts.group +
               ", but this login session is not yet: log out and in again";
        else
          s += "\n  Members of the group " + *facts.group + " may use it. Join it with\n"
               "    sudo usermod -aG " + *facts.group + " " + facts.user +
               "\n  then log out and in again";
      } else {
        s += "\n  Its group may not use it either: ask the administrator for access (a udev "
             "rule that gives it to the group dialout is usual)";
      }
      return s;
    }
    case zal::OpenFailure::Busy: {
      std::string s = label + ": busy: another program has the port open";
      if (!facts.holders.empty()) {
        std::vector<std::string> lines;
        for (const auto& h : facts.holders)
          lines.push_back("process " + std::to_string(h.pid) + " (" + h.command + ")");
        s += std::string("\n  ") + (facts.holdersLock ? "Locked by:" : "Open in:") +
             Join(lines, "    ") + "\n  Close that program and try again";
      } else if (facts.windows) {
        s += "\n  Windows answers \"access denied\" for a port that another program holds, "
             "and does not tell which program it is. Close the program that uses it (a "
             "terminal program, ZalConfig, another zalctl) and try again";
      } else if (!facts.holdersComplete) {
        s += "\n  The system does not tell which process holds it (other users' processes "
             "cannot be looked at); 'sudo fuser -v " + dev + "' does";
      } else {
        s += "\n  Close the program that uses it (a terminal program, ModemManager, ZalConfig) "
             "and try again";
      }
      return s;
    }
    case zal::OpenFailure::NotATerminal:
      return label + ": " + dev + " is not a serial device" +
             (facts.mode.empty() ? "" : " (" + facts.mode + ")") + "; nothing was sent to it";
    case zal::OpenFailure::Other:
    case zal::OpenFailure::None:
      break;
  }
#ifdef _WIN32
  const std::string why = zal::Win32ErrorText(static_cast<unsigned long>(error.error));
#else
  const std::string why = std::strerror(error.error);
#endif
  return label + ": the port does not open" + (error.error ? ": " + why : std::string());
}

}  // namespace zalctl
