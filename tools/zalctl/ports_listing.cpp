/*
 * Builds the listing for zalctl ports and writes it as text or JSON. ListPorts first takes each
 * serial device the system finds under roots, with whether this user may open it. It then resolves
 * the first four COM names through the profile's [Ports]: each name joins its found device, or a
 * terminal node no family lists becomes an unlisted entry, or the name is recorded as absent.
 * PortsText and PortsJson only read the finished listing.
 */
#include "ports_listing.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "json_writer.h"
#include "report.h"
#include "config/open_diagnosis.h"
#include "config/ports_section.h"
#include "platform/serial/port_names.h"
#include "platform/profile/profile.h"

namespace zalctl {
namespace {

// ListPorts resolves this many port names, starting at index 0, and no more.
constexpr int kComNames = 4;  // the names Communication Setup offers

#ifdef _WIN32
// Windows tells who may open a port only by opening it, which would take it from the
// program that may be using it: a port it knows counts as one this user may open.
bool MayOpen(const std::string&) { return true; }
std::string Refusal(const std::string&) { return std::string(); }
#else
bool MayOpen(const std::string& path) {
  // AT_EACCESS checks with the effective user and group, which an open would use; read and write
  // must both be allowed.
  return ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

// Why this user may not open `path`, from its owner, group and mode.
std::string Refusal(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "it cannot be looked at";
  std::string group = std::to_string(st.st_gid);
  // When the group database has no entry, the numeric gid stands as the group's name.
  if (const struct group* g = ::getgrgid(st.st_gid)) group = g->gr_name;
  // 060 is the group's read and write bits. Only with both set would joining the group grant
  // access.
  const bool groupMay = (st.st_mode & 060) == 060;
  return groupMay ? "members of the group " + group + " may; join it (sudo usermod -aG " + group +
                        " $USER) and log in again"
                  : "not even its group " + group + " may; ask the administrator for access";
}
#endif

}  // namespace

PortsListing ListPorts(const std::string& profilePath, const zal::SystemRoots& roots) {
  PortsListing l;
  l.profilePath = profilePath;
  for (zal::SerialDevice& d : zal::FindSerialDevices(roots)) {
    PortsListing::Device entry;
    entry.mayOpen = MayOpen(d.path);
    if (!entry.mayOpen) entry.refusal = Refusal(d.path);
    // d is moved only after MayOpen and Refusal have used its path.
    entry.device = std::move(d);
    l.devices.push_back(std::move(entry));
  }
  std::vector<zal::SerialDevice> found;
  // found is a flat copy in the same order as l.devices, so a pointer FindDeviceFor returns into
  // it turns back into an index into l.devices; found must not change between the lookup and the
  // indexing.
  for (const auto& d : l.devices) found.push_back(d.device);

  const zal::ProfileFile profile(profilePath);
  for (int i = 0; i < kComNames; ++i) {
    const std::string name = zal::PortName(i);
    const std::optional<std::string> device = zal::ResolvePortDevice(name, &profile);
    const zal::SerialDevice* d = device ? zal::FindDeviceFor(found, *device) : nullptr;
    if (d) {
      // For example, a match at found.data() + 2 adds the name to l.devices[2].
      l.devices[static_cast<std::size_t>(d - found.data())].comNames.push_back(name);
    } else if (device && zal::IsTerminalNode(*device)) {
      auto same = std::ranges::find_if(l.devices, [&](const PortsListing::Device& e) {
        return e.unlisted && e.device.path == *device;
      });
      if (same == l.devices.end()) {
        PortsListing::Device entry;
        entry.device.path = *device;
        entry.unlisted = true;
        entry.mayOpen = MayOpen(*device);
        if (!entry.mayOpen) entry.refusal = Refusal(*device);
        // insert returns an iterator to the new entry, so same points to it for the push below.
        same = l.devices.insert(l.devices.end(), std::move(entry));
      }
      same->comNames.push_back(name);
    } else {
      // A name [Ports] maps to nothing is recorded with an empty device.
      l.absent.push_back({name, device.value_or("")});
    }
  }
  l.modemManager = zal::ModemManagerRunning();
  return l;
}

std::string PortsText(const PortsListing& l) {
  std::string s;
  // l.devices includes unlisted terminals, so a COM name mapped to a present tty keeps this line
  // from showing.
  if (l.devices.empty()) {
    s += "No serial devices found: is the adapter plugged in?\n";
  } else {
    s += "Serial devices:\n";
    for (const auto& d : l.devices) {
      s += "  " +
           (d.unlisted ? d.device.path + ": a terminal device of no known serial family"
                       : d.device.Description()) +
           "\n";
      if (!d.device.byId.empty()) s += "    stable name " + d.device.byId + "\n";
      std::string names;
      for (const auto& n : d.comNames) names += (names.empty() ? "" : ", ") + n;
      s += "    " +
           (names.empty() ? std::string("no COM name stands for it") : "stands for " + names) +
           "\n";
      s += d.mayOpen ? std::string("    you may open it\n")
                     : "    you may not open it: " + d.refusal + "\n";
    }
  }
  if (!l.absent.empty()) {
    s += "COM names that stand for nothing present:\n";
    for (const auto& a : l.absent)
      s += "  " + a.comName +
           (a.device.empty() ? ": no device (an empty entry in [Ports])"
                             : ": " + a.device + " is not present") +
           "\n";
  }
#ifdef _WIN32
  // On Windows there is no default device path to state, so only the [Ports] remapping is
  // described.
  s += "COM names are Windows' own; an entry in the section [Ports] of " + l.profilePath +
       " (COM1=COM7, say), or Assign in ZalConfig's Communication Setup, makes one stand for "
       "another\n";
#else
  s += "COM names map to devices in the section [Ports] of " + l.profilePath +
       " (COM1=/dev/serial/by-id/..., say), or in ZalConfig's Communication Setup; without an "
       "entry COMn is /dev/ttyS<n-1>\n";
#endif
  if (l.modemManager)
    s += "ModemManager is running: it probes newly plugged adapters with modem commands and "
         "keeps them busy meanwhile; the manual shows the udev rule that makes it leave an "
         "adapter alone\n";
  return s;
}

std::string PortsJson(const PortsListing& l) {
  JsonWriter j;
  j.BeginObject().Key("version").Number(kJsonVersion).Key("command").String("ports");
  j.Key("profile").String(l.profilePath);
  j.Key("devices").BeginArray();
  for (const auto& d : l.devices) {
    const zal::SerialDevice& v = d.device;
    // An empty field is written as null, so every device object carries the same keys whether a
    // field is known or not.
    auto optional = [&](const char* key, const std::string& value) {
      j.Key(key);
      value.empty() ? j.Null() : j.String(value);
    };
    j.BeginObject().Key("path").String(v.path);
    optional("byId", v.byId);
    optional("driver", v.driver);
    optional("vendorId", v.vendorId);
    optional("productId", v.productId);
    optional("manufacturer", v.manufacturer);
    optional("product", v.product);
    optional("serial", v.serial);
    optional("friendlyName", v.friendlyName);
    j.Key("comNames").BeginArray();
    for (const auto& n : d.comNames) j.String(n);
    j.EndArray();
    j.Key("mayOpen").Bool(d.mayOpen);
    // listed is the inverse of unlisted: true for devices the system's search found.
    j.Key("listed").Bool(!d.unlisted);
    j.EndObject();
  }
  j.EndArray();
  j.Key("absent").BeginArray();
  for (const auto& a : l.absent) {
    j.BeginObject().Key("comName").String(a.comName).Key("device");
    // null matches the text's empty [Ports] entry.
    a.device.empty() ? j.Null() : j.String(a.device);
    j.EndObject();
  }
  j.EndArray();
  j.Key("modemManager").Bool(l.modemManager);
  j.EndObject();
  return j.str();
}

}  // namespace zalctl
