/*
 * Widens a probe to the devices no COM name reaches, then suggests a COM name for each of them
 * that answered. AddUnmappedDevices adds each listed device without COM names as a path target.
 * SuggestComNames then gives each path that answered one of the COM names on which nothing
 * answered, in report order.
 */
#include "probe_targets.h"

#include <algorithm>

#include "platform/serial/port_names.h"

namespace zalctl {

void AddUnmappedDevices(std::vector<PortTarget>& targets, const PortsListing& listing) {
  for (const PortsListing::Device& d : listing.devices) {
    if (!d.comNames.empty()) continue;
    const std::string& path = d.device.StablePath();
    // A device already targeted at its stable path is not added twice.
    if (std::ranges::any_of(targets, [&](const PortTarget& t) { return t.device == path; }))
      continue;
    targets.push_back(PathPort(path));
  }
}

void SuggestComNames(std::vector<PortReport>& reports, const std::string& profilePath) {
  std::vector<std::string> free;
  for (const PortReport& r : reports)
    if (!zal::IsDevicePath(r.port.name) && !r.firmware) free.push_back(r.port.name);
  for (PortReport& r : reports) {
    if (!zal::IsDevicePath(r.port.name) || !r.firmware) continue;
    if (free.empty()) {
      r.mapHint =
          "no COM name stands for it, and a device answers on each of COM1 to COM4; "
          "zalctl takes it as --port " +
          r.port.name;
      continue;
    }
    r.mapAs = free.front();
    // Each free name is given out once, in report order, so two paths never get the same
    // suggestion.
    free.erase(free.begin());
#ifdef _WIN32
    r.mapHint = "no COM name stands for it; choose " + r.mapAs + " for it in the Device Manager";
#else
    r.mapHint = "no COM name stands for it: add " + r.mapAs + "=" + r.port.name +
                " under [Ports] in " + profilePath + ", then choose " + r.mapAs +
                " in ZalConfig's Communication Setup";
#endif
  }
}

}  // namespace zalctl
