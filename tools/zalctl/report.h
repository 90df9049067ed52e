// What a run prints on standard output: text for people, JSON for programs.
#pragma once

#include <string>

#include "port_report.h"

namespace zalctl {

/// The version of what --json prints, the first member of every object. It changes only
/// when a member is removed or changes its meaning, so that programs reading the output
/// (the Ansible collection) can refuse one they do not understand; new members keep it.
inline constexpr int kJsonVersion = 1;

/// The text report of one port; `batch` when there are others, so that each names its port.
std::string TextReport(const PortReport& report, bool batch);

/// One JSON object (one line, no line ending) for one port.
std::string JsonReport(const PortReport& report);

/// The defaults, as the configuration file or as JSON.
std::string DefaultsText();
std::string DefaultsJson();

}  // namespace zalctl
