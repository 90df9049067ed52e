/*
 * Turns exchanges into the words and lines that --trace and error messages show. TraceLines puts
 * together TimeOfDay, HexBytes, CommandWords, OutcomeWords and ShortAnswerWords for one
 * ExchangeRecord. CommandLabel puts the code in hex before the same words, for messages.
 */
#include "trace.h"

#include <ctime>

#include "config/command_table.h"
#include "link/frame.h"
#include "platform/system/local_time.h"

namespace zalctl {

std::string TimeOfDay(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  const std::tm tm = zal::LocalTime(secs);
  // Milliseconds come from the epoch count, since std::tm holds only whole seconds.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms));
  return buf;
}

std::string CommandWords(std::uint16_t code) {
  if (code == zal::kBeginSession) return "begin session";
  if (code == zal::kEndSession) return "end session";
  if (code == zal::kReadFirmwareRev) return "read FirmwareRev";
  if (const zal::ParameterInfo* p = zal::FindParameterByCode(code))
    return std::string(code == p->readCode ? "read " : "write ") + std::string(p->key);
  return "unknown command";
}

std::string CommandLabel(std::uint16_t code) {
  char hex[8];
  // A 16-bit code needs at most four hex digits, so "0x0102" and its terminator fit the buffer.
  std::snprintf(hex, sizeof hex, "0x%04X", code);
  return std::string(hex) + " (" + CommandWords(code) + ")";
}

std::string OutcomeWords(const zal::ExchangeRecord& r) {
  switch (r.outcome) {
    case zal::ExchangeOutcome::Success: return "ok";
    case zal::ExchangeOutcome::OpenFailed: return "the port did not open";
    case zal::ExchangeOutcome::LineSettingsRefused: return "the port refused the line settings";
    case zal::ExchangeOutcome::ChecksumError: return "Checksum Error";
    case zal::ExchangeOutcome::Halted: return "not sent: the run had stopped";
    case zal::ExchangeOutcome::ReadError: break;
  }
  // Only ReadError gets here; an empty response means that no byte arrived at all.
  if (r.response.empty()) return "Read Error: no answer";
  std::string how;
  switch (r.lastReadEnd) {
    case zal::ReadEnd::Disconnected: how = "then the line hung up"; break;
    case zal::ReadEnd::Failed: how = "then the read failed"; break;
    // Any other end, such as a time-out, reads as silence: 3 bytes and a time-out give "Read
    // Error: the answer stopped after 3 bytes, then silence".
    default: how = "then silence"; break;
  }
  return "Read Error: the answer stopped after " + std::to_string(r.response.size()) +
         (r.response.size() == 1 ? " byte, " : " bytes, ") + how;
}

std::string ShortAnswerWords(const zal::ExchangeRecord& r) {
  const zal::ParameterInfo* p = zal::FindParameterByCode(r.command);
  // Only a successful read of a known parameter can be short; writes and session commands give an
  // empty string.
  if (r.outcome != zal::ExchangeOutcome::Success || !p || r.command != p->readCode) return "";
  const std::size_t length = zal::FrameView(r.response).length();
  if (!p->shortAnswer(length)) return "";
  return ", a short answer: " + std::to_string(length) + " of " + std::string(p->key) + "'s " +
         std::to_string(p->width) + " bytes, the missing high bytes taken as zero";
}

std::string TraceLines(const std::string& port, const zal::ExchangeRecord& r,
                       std::chrono::system_clock::time_point sent,
                       std::chrono::system_clock::time_point ended) {
  std::string out =
      TimeOfDay(sent) + " " + port + " > " + HexBytes(r.request) + "  " + CommandWords(r.command);
  // A port that did not open sent nothing, so there is no answer line.
  if (r.outcome == zal::ExchangeOutcome::OpenFailed)
    return out + "  (not sent: the port did not open)";
  out += "\n" + TimeOfDay(ended) + " " + port + " < " + HexBytes(r.response);
  // The two spaces separate bytes from words only when there are bytes to show.
  if (!r.response.empty()) out += "  ";
  return out + OutcomeWords(r) + ShortAnswerWords(r);
}

}  // namespace zalctl
