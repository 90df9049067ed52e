// The one message after a transfer whose exchanges could not open their port: which COM
// name, which device it stands for, why it did not open and what to do, in the words of
// the core's diagnosis with the program's own way of choosing a device.
#pragma once

#include <string>

#include "link/open_failures.h"
#include "config/open_diagnosis.h"

namespace zal {

enum class TransferKind { Read, Write };

/// The text of the message for the failures `failures` collected during a transfer of
/// `kind`, with `facts` about the device; empty when every exchange opened its port.
std::string OpenFailureMessage(TransferKind kind, const OpenFailureCollector& failures,
                               const DeviceFacts& facts);

/// Gathers the facts and shows the message, when there is one, in a message box.
void ReportOpenFailures(TransferKind kind, const OpenFailureCollector& failures);

}  // namespace zal
