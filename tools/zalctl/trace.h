// Frames as text: hex bytes, and the lines of --trace.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "link/transact.h"
#include "platform/system/text.h"

namespace zalctl {

/// "02 00 04 00 00 00 00 06"; empty for no bytes.
using zal::HexBytes;

/// Local time of day with milliseconds: "14:03:27.081".
std::string TimeOfDay(std::chrono::system_clock::time_point t);

/// What a command code does, in words: "begin session", "read ShutdownDelay",
/// "write LowBattLevel", "read FirmwareRev"; a parameter's by its key in the command table.
std::string CommandWords(std::uint16_t code);

/// "0x0102 (write ShutdownDelay)".
std::string CommandLabel(std::uint16_t code);

/// How an exchange ended, in words, for the trace and error messages: "ok",
/// "Read Error: no answer", "Read Error: 3 of 8 bytes, then silence", "Checksum Error".
std::string OutcomeWords(const zal::ExchangeRecord& record);

/// For a read answered with fewer payload bytes than its parameter is wide, what became of
/// it: ", a short answer: 2 of BootTime's 4 bytes, ..."; empty otherwise.
std::string ShortAnswerWords(const zal::ExchangeRecord& record);

/// The two lines of one exchange: the request when it went out, the response when the
/// exchange ended.
std::string TraceLines(const std::string& port, const zal::ExchangeRecord& record,
                       std::chrono::system_clock::time_point sent,
                       std::chrono::system_clock::time_point ended);

}  // namespace zalctl
