#include "recording_port.h"

#include <algorithm>

#include "config/command_table.h"
#include "link/frame.h"

namespace zalctl {

bool RecordingPort::Open(const std::string&) {
  request_.clear();
  answer_.clear();
  answered_ = 0;
  requestDone_ = false;
  return true;
}

std::size_t RecordingPort::Write(const std::uint8_t* data, std::size_t size) {
  request_.insert(request_.end(), data, data + size);
  return size;
}

// The request is whole once the exchange starts to read, or closes without reading.
void RecordingPort::EndRequest() {
  if (requestDone_) return;
  requestDone_ = true;
  line_.frames.push_back(request_);
  const std::uint16_t code = zal::FrameView(request_).code();
  if (code == zal::kBeginSession) {
    answer_ = line_.beginAnswer;
  } else {
    const zal::Frame frame = zal::BuildFrame(code, {});
    answer_.assign(frame.view().begin(), frame.view().end());
  }
}

zal::ReadResult RecordingPort::Read(std::uint8_t* data, std::size_t size) {
  EndRequest();
  const std::size_t n = std::min(size, answer_.size() - answered_);
  std::copy_n(answer_.begin() + static_cast<std::ptrdiff_t>(answered_), n, data);
  answered_ += n;
  // An answer that ends early ends as a silent device's does, only without the wait.
  return {n, n == size ? zal::ReadEnd::Complete : zal::ReadEnd::TotalTimeout};
}

void RecordingPort::Close(bool) {
  if (!request_.empty()) EndRequest();
}

}  // namespace zalctl
