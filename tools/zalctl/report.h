// What a run prints on standard output: text for people, JSON for programs. The members
// every port's report has are written here; each command's unit writes its own.
#pragma once

#include <string>

#include "json_writer.h"
#include "port_report.h"

namespace zalctl {

/// The version of what --json prints, the first member of every object. It changes only
/// when a member is removed or changes its meaning, so that programs reading the output
/// (the Ansible collection) can refuse one they do not understand; new members keep it.
inline constexpr int kJsonVersion = 2;

/// The text report of one port; `batch` when there are others, so that each names its port.
std::string TextReport(const PortReport& report, bool batch);

/// One JSON object (one line, no line ending) for one port.
std::string JsonReport(const PortReport& report);

/// An object that zalctl prints, begun with its version.
JsonWriter& BeginReport(JsonWriter& json);

// The parts that several commands' reports share.
std::string Key(std::size_t parameter);
std::string Pad(std::string s, std::size_t width);
std::string PadLeft(std::string s, std::size_t width);
inline constexpr std::size_t kKeyWidth = 15;
/// The values as one object, each by its parameter's name.
void ValuesObject(JsonWriter& json, const zal::ParameterValues& values);
/// "differences": each parameter of the report's differences, the device's and the wanted value.
void DifferencesMember(JsonWriter& json, const PortReport& report);
/// After a read: "shortAnswers", and "text", the values as configuration files under the
/// names `before` (the values read) and, for a write, "target" and "after".
void ReadMembers(JsonWriter& json, const PortReport& report, const char* before,
                 bool withText = true);
/// `text` and a line "  note: ..." for each of the report's notes.
std::string WithNotes(std::string text, const PortReport& report);
/// The values read as the configuration file, in a batch headed by the port's name; the
/// problem in its place when they could not be read.
std::string ValuesText(const PortReport& report, bool batch, const std::string& values);

}  // namespace zalctl
