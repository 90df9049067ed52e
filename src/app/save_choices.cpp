/*
 * Writes the port index and the Communication Setup devices into the profile. When a choice of
 * this run is lost, it builds one Io error that names the profile's path, the first failure's
 * reason and every lost choice.
 */
#include "app/save_choices.h"

#include <optional>

#include "config/port_setting.h"
#include "config/port_assignments.h"
#include "platform/serial/port_names.h"
#include "platform/profile/profile.h"
#include "framework/translation.h"

namespace zal {

Result<void> SaveChoices(ProfileFile& profile, const CPortSetting& setting, int loadedPort,
                         const PortAssignments& assignments) {
  std::optional<Error> problem;  // the first that failed
  const Result<void> portSaved = setting.Save(profile);
  // A failed write loses nothing while the index is still the one loaded: with 3 loaded and 3
  // still chosen, the failure is ignored.
  const bool portKept = portSaved.ok() || setting.m_nPort == loadedPort;
  if (!portKept) problem = portSaved.error();
  const Result<void> devicesSaved =
      assignments.empty() ? Result<void>() : assignments.Save(profile);
  const bool devicesKept = devicesSaved.ok();
  // The port's failure, when there is one, stays the reason given.
  if (!devicesKept && !problem) problem = devicesSaved.error();
  if (portKept && devicesKept) return {};

  std::string lost;
  // Joins the lost choices with ", ", the first without a separator.
  const auto add = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
  if (!portKept) add(TrFormat("%1 as the port chosen", {PortName(setting.m_nPort)}));
  if (!devicesKept)
    for (const auto& [name, device] : assignments.devices())
      add(device.empty() ? TrFormat("%1 back on its default device", {name})
                         : TrFormat("%1 as the device of %2", {device, name}));
  return Error{Error::Kind::Io,
               TrFormat("The settings could not be saved in %1: %2.\n"
                        "Not kept: %3.\n"
                        "The next start uses what that file holds. Make the file and its folder "
                        "writable; then choose them again in COM Setup..., and they are saved when "
                        "the program ends.",
                        {profile.path(),
                         problem ? problem->words : Tr("the file could not be written"), lost})};
}

}  // namespace zal
