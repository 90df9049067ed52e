// zalctl probe without --port: besides COM1 to COM4, every serial device that no COM name
// stands for, and for one where a ZAL device answers, the COM name to map it to.
#pragma once

#include <string>
#include <vector>

#include "port_report.h"
#include "port_target.h"
#include "ports_listing.h"

namespace zalctl {

/// Adds a target for each device of `listing` that no COM name stands for.
void AddUnmappedDevices(std::vector<PortTarget>& targets, const PortsListing& listing);

/// For each report of an unmapped device that answered: the first of COM1 to COM4 where no
/// device answered (each offered once), and the [Ports] line of the profile at
/// `profilePath` that maps it.
void SuggestComNames(std::vector<PortReport>& reports, const std::string& profilePath);

}  // namespace zalctl
