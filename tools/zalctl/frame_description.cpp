/*
 * Turns raw frames into readable text with the frame view and the parameter table. DescribeFrame
 * pairs the hex with command words, adding the value for a parameter write, and ChecksumDetail
 * explains a bad answer's checksum.
 */
#include "frame_description.h"

#include "config/command_table.h"
#include "link/frame.h"
#include "trace.h"

namespace zalctl {

std::string ChecksumDetail(std::span<const std::uint8_t> response) {
  const zal::FrameView answer(response);
  // An over-limit length is told first. After that check, an incomplete answer gets no detail at
  // all.
  if (answer.length() > zal::kMaxResponsePayload)
    return " (a length above " + std::to_string(zal::kMaxResponsePayload) + ")";
  if (!answer.complete()) return "";
  const std::uint8_t sum = answer.expectedChecksum();
  return " (its bytes add up to " + HexBytes(std::span(&sum, 1)) + ")";
}

FrameLine DescribeFrame(std::span<const std::uint8_t> bytes) {
  const zal::FrameView frame(bytes);
  std::string words = CommandWords(frame.code());
  const zal::ParameterInfo* p = zal::FindParameterByCode(frame.code());
  // The value is shown only for a write whose payload is exactly the parameter's width, so
  // GetValue reads only within the payload.
  if (p && frame.code() == p->writeCode() && frame.payload().size() == std::size_t(p->width))
    words += " = " + std::to_string(zal::GetValue(frame.payload().data(), p->width));
  return {HexBytes(bytes), words};
}

}  // namespace zalctl
