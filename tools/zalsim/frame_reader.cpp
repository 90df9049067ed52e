/*
 * Gathers bytes into a pending frame until FrameView says it is complete, then stamps the frame
 * with the time the line would have finished carrying it. Callers use StallDeadline and
 * DiscardStalled to drop a pending frame whose bytes stopped coming.
 */
#include "frame_reader.h"

#include <algorithm>
#include <utility>

namespace zal::sim {

FrameReader::FrameReader(Clock::duration byteTime, Clock::duration stallLimit)
    : byteTime_(byteTime), stallLimit_(stallLimit) {}

std::optional<ReceivedFrame> FrameReader::Push(std::uint8_t byte, Clock::time_point arrival) {
  partial_.push_back(byte);
  lastArrival_ = arrival;
  // A byte cannot start before the one ahead of it has finished.
  lineFreeAt_ = std::max(arrival, lineFreeAt_) + byteTime_;

  if (!FrameView(partial_).complete()) return std::nullopt;
  ReceivedFrame frame{std::move(partial_), lineFreeAt_};
  // A moved-from vector is valid but not surely empty, so clearing it makes the next byte start a
  // fresh frame.
  partial_.clear();
  return frame;
}

std::vector<std::uint8_t> FrameReader::DiscardStalled(Clock::time_point now) {
  if (partial_.empty() || now - lastArrival_ < stallLimit_) return {};
  return std::exchange(partial_, {});
}

std::optional<Clock::time_point> FrameReader::StallDeadline() const {
  if (partial_.empty()) return std::nullopt;
  return lastArrival_ + stallLimit_;
}

void FrameReader::Reset() {
  partial_.clear();
  lastArrival_ = {};
  lineFreeAt_ = {};
}

}  // namespace zal::sim
