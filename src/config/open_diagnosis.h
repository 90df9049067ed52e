// Why a port did not open, in words that say what to do about it; shared by the program
// and zalctl, which put their own port names and their own ways of choosing a port around
// these words.
#pragma once

#include <string>
#include <vector>

#include "platform/serial/device_facts.h"
#include "platform/serial/serial_port.h"
#include "platform/system/wording.h"

namespace zal {

/// The words: a cause for the first line (without the port's name) and the lines that
/// follow it, each without indentation of its own but for list items, which begin with
/// two blanks.
struct OpenDiagnosis {
  std::string cause;               ///< "no such device /dev/ttyUSB0"
  std::vector<std::string> lines;  ///< what the system tells, and what to do
};
/// `retry` ends the instruction to the user where the words give one ("try again"; the
/// program says which transfer to run again). The words are English as zalctl prints them,
/// or through `lookUp` in the program's language; names, paths and commands stay as they are.
OpenDiagnosis DiagnoseOpenFailure(const OpenError& error, const DeviceFacts& facts,
                                  const std::string& retry = "try again",
                                  TextLookUp lookUp = nullptr);

}  // namespace zal
