// The serial devices of a Linux system, from sysfs and /dev.
#include "platform/serial/serial_devices.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zal {
namespace fs = std::filesystem;
namespace {

// The first line of a sysfs attribute, without its line end; empty when there is none.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string LinkName(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.filename().string();
}

// "ttyS10" sorts after "ttyS2": the name's trailing number compares as a number.
bool NameBefore(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    const std::string digits = s.substr(i);
    return std::pair(s.substr(0, i), digits.empty() ? -1L : std::stol(digits.substr(0, 9)));
  };
  return split(a) < split(b);
}

// The USB device that a tty hangs from: the nearest directory above it that has idVendor.
void AddUsbFacts(const fs::path& sysRoot, const fs::path& deviceDir, SerialDevice& d) {
  std::error_code ec;
  const fs::path root = fs::canonical(sysRoot, ec);
  fs::path dir = fs::canonical(deviceDir, ec);
  if (ec) return;
  for (; !dir.empty() && dir != root && dir != dir.root_path(); dir = dir.parent_path()) {
    if (!fs::exists(dir / "idVendor", ec)) continue;
    d.vendorId = Attribute(dir / "idVendor");
    d.productId = Attribute(dir / "idProduct");
    d.manufacturer = Attribute(dir / "manufacturer");
    d.product = Attribute(dir / "product");
    d.serial = Attribute(dir / "serial");
    return;
  }
}

// A link's target as a path under the same roots: udev's by-id links are relative
// ("../../ttyUSB0"); an absolute one names the real /dev.
fs::path LinkTarget(const fs::path& link, const SystemRoots& roots) {
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  if (ec) return {};
  if (target.is_relative()) return (link.parent_path() / target).lexically_normal();
  const fs::path rel = target.lexically_relative("/dev");
  if (!rel.empty() && *rel.begin() != "..") return (fs::path(roots.dev) / rel).lexically_normal();
  return target.lexically_normal();
}

std::vector<SerialDevice> FromSysfs(const SystemRoots& roots, const fs::path& classDir) {
  std::vector<SerialDevice> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(classDir, ec)) {
    const std::string name = e.path().filename().string();
    const fs::path tty = e.path();
    if (!fs::exists(tty / "device", ec)) continue;  // virtual consoles, pseudo-terminals
    if (name.starts_with("ttyS") && Attribute(tty / "type") == "0") continue;  // no UART
    const fs::path node = fs::path(roots.dev) / name;
    if (!fs::exists(node, ec)) continue;
    SerialDevice d;
    d.path = node.lexically_normal().string();
    d.driver = LinkName(tty / "device" / "driver");
    AddUsbFacts(roots.sys, tty / "device", d);
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<SerialDevice> FromDev(const SystemRoots& roots) {
  std::vector<SerialDevice> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(roots.dev, ec)) {
    const std::string name = e.path().filename().string();
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"})
      if (name.starts_with(prefix) && name.size() > std::char_traits<char>::length(prefix) &&
          std::isdigit(static_cast<unsigned char>(name.back()))) {
        SerialDevice d;
        d.path = e.path().lexically_normal().string();
        out.push_back(std::move(d));
        break;
      }
  }
  return out;
}

}  // namespace

std::vector<SerialDevice> FindSerialDevices(const SystemRoots& roots) try {
  std::error_code ec;
  const fs::path classDir = fs::path(roots.sys) / "class" / "tty";
  std::vector<SerialDevice> out =
      fs::is_directory(classDir, ec) ? FromSysfs(roots, classDir) : FromDev(roots);
  std::ranges::sort(out, [](const SerialDevice& a, const SerialDevice& b) {
    return NameBefore(fs::path(a.path).filename().string(), fs::path(b.path).filename().string());
  });

  // by-id links in name order, so that of several links to one device (rare) the first counts.
  std::vector<fs::path> links;
  for (const fs::directory_entry& e :
       fs::directory_iterator(fs::path(roots.dev) / "serial" / "by-id", ec))
    links.push_back(e.path());
  std::ranges::sort(links);
  for (const fs::path& link : links) {
    const std::string target = LinkTarget(link, roots).string();
    for (SerialDevice& d : out)
      if (d.byId.empty() && d.path == target) d.byId = link.lexically_normal().string();
  }
  return out;
} catch (const std::exception&) {
  return {};  // a tree that changes while it is read (an adapter pulled) lists nothing
}

bool IsTerminalNode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned int devMajor = major(st.st_rdev), devMinor = minor(st.st_rdev);
  // Each line: driver name, node, major, minor or minor range, type.
  std::ifstream drivers("/proc/tty/drivers");
  for (std::string line; std::getline(drivers, line);) {
    std::istringstream fields(line);
    std::string name, node, minors;
    unsigned int driverMajor = 0;
    if (!(fields >> name >> node >> driverMajor >> minors) || driverMajor != devMajor) continue;
    const std::size_t dash = minors.find('-');
    try {
      const unsigned long low = std::stoul(minors.substr(0, dash));
      const unsigned long high =
          dash == std::string::npos ? low : std::stoul(minors.substr(dash + 1));
      if (devMinor >= low && devMinor <= high) return true;
    } catch (const std::exception&) {
    }
  }
  // Without /proc: sysfs tells the class of the device behind the number.
  std::error_code ec;
  const fs::path subsystem = fs::read_symlink(
      "/sys/dev/char/" + std::to_string(devMajor) + ":" + std::to_string(devMinor) + "/subsystem",
      ec);
  return !ec && subsystem.filename() == "tty";
}

}  // namespace zal
