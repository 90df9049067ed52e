// The one message after a transfer whose exchanges could not open their port, or whose
// port opened but refused its settings: which COM name, which device it stands for, what
// went wrong and what to do, in the words of the core's diagnosis with the program's own
// way of choosing a device.
#pragma once

#include <string>

#include "link/open_failures.h"
#include "config/core_services.h"
#include "config/open_diagnosis.h"

namespace zal {

enum class TransferKind { Read, Write };

/// The text of the message for the failures `failures` collected during a transfer of
/// `kind`, with `facts` about the device; empty when every exchange opened its port.
std::string OpenFailureMessage(TransferKind kind, const OpenFailureCollector& failures,
                               const DeviceFacts& facts);

/// The text for the exchanges whose port, standing for `device` (empty when unknown),
/// refused its settings; empty when none did.
std::string RefusedSettingsMessage(TransferKind kind, const OpenFailureCollector& failures,
                                   const std::string& device);

/// Shows what went wrong with the ports of a transfer, when anything did, in one message box.
void ReportPortFailures(TransferKind kind, const OpenFailureCollector& failures,
                        const CoreServices& services);

}  // namespace zal
